#include "signin/common/bridge_json.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vask::signin {

namespace {

void appendControlEscape(std::string& out, unsigned char c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
  out += buffer;
}

// A JSON string body. The message's line breaks become spaces so it reaches the page as one
// line; the code keeps its breaks as escapes and reads back unchanged.
enum class LineBreaks { AsSpaces, Escaped };

std::string escapeJsonText(std::string_view text, LineBreaks breaks) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if ((c == '\n' || c == '\r') && breaks == LineBreaks::AsSpaces) out += ' ';
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (byte < 0x20) appendControlEscape(out, byte);
    else out += c;
  }
  return out;
}

}  // namespace

char* allocCString(std::string_view text) {
  auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
  if (!buffer) return nullptr;
  if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return buffer;
}

std::string errorJsonString(std::string_view message, std::string_view code) {
  return "{\"error\":\"" + escapeJsonText(message, LineBreaks::AsSpaces) + "\",\"code\":\"" +
         escapeJsonText(code, LineBreaks::Escaped) + "\"}";
}

char* jsonError(std::string_view message, std::string_view code) { return allocCString(errorJsonString(message, code)); }

}  // namespace vask::signin
