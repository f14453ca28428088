/*
 * Decodes the percent-escapes of a request path into the exact key looked up in the asset table,
 * and refuses anything that could change which key is meant.
 */
#include "assets/request_path.h"

namespace vask::assets {

namespace {
// Returns the value of one hex digit in either case, or -1 so the caller refuses the escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::string> tableKeyForRequestPath(std::string_view encodedPath) {
  if (encodedPath.empty() || encodedPath.front() != '/' || encodedPath.size() > kMaxRequestPathLength) return std::nullopt;
  if (encodedPath == "/") return std::string("/index.html");
  std::string key;
  key.reserve(encodedPath.size());
  for (std::size_t i = 0; i < encodedPath.size(); ++i) {
    char c = encodedPath[i];
    if (c == '%') {
      // Two characters must follow '%': in "/a%4", i+2 equals the size, so the path is refused.
      if (i + 2 >= encodedPath.size()) return std::nullopt;
      const int hi = hexValue(encodedPath[i + 1]);
      const int lo = hexValue(encodedPath[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c = static_cast<char>(hi * 16 + lo);
      // A decoded '/', '\\' or NUL is refused, so "%2F" cannot add a path level, while "%41"
      // decodes to 'A' and is kept.
      if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
      i += 2;
    } else if (c == '\\' || c == '\0' || c == '?' || c == '#') {
      return std::nullopt;
    }
    key += c;
  }
  return key;
}

}  // namespace vask::assets
