/*
 * Picks the MIME type for a request path by matching the text from the last dot against a fixed
 * table of seventeen extensions; anything else is served as application/octet-stream.
 */
#include "assets/content_type.h"

#include <array>
#include <utility>

namespace vask::assets {

std::string_view contentTypeFor(std::string_view path) noexcept {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
  }};
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot that comes before the last slash, as in "/a.b/file", belongs to a directory name and is
  // not an extension; a path with no dot is treated the same way.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "application/octet-stream";
  const std::string_view ext = path.substr(dot);
  // Matching is exact and case-sensitive, so "/logo.PNG" falls through to bytes.
  for (const auto& [known, type] : kTypes) {
    if (ext == known) return type;
  }
  return "application/octet-stream";
}

}  // namespace vask::assets
