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

std::string escapeMessage(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '\n' || c == '\r') out += ' ';
    else if (byte < 0x20) appendControlEscape(out, byte);
    else out += c;
  }
  return out;
}

std::string escapeCode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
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
  return "{\"error\":\"" + escapeMessage(message) + "\",\"code\":\"" + escapeCode(code) + "\"}";
}

char* jsonError(std::string_view message, std::string_view code) { return allocCString(errorJsonString(message, code)); }

}  // namespace vask::signin
