// Serves the built web UI: files under the web root, long-lived caching for the hashed files in
// /assets/, no caching for index.html, and index.html for page navigations the API does not own.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vask::web {

class WebRoot {
public:
  // Nullopt root: nothing is served. A root that does not exist is reported and treated the same.
  explicit WebRoot(std::optional<std::filesystem::path> root);

  bool enabled() const { return root_.has_value(); }

  // Serves the file for `rawPath` (percent-encoded request path) when there is one. When there is
  // not and `spaFallback` is true, serves index.html. Returns false when nothing was served.
  // Never serves anything outside the root: ".." segments, encoded separators and symbolic links
  // leading out are refused, and such a request never falls back to index.html either.
  bool serve(std::string_view rawPath, bool spaFallback, httplib::Response& res) const;

  static std::string contentTypeFor(const std::filesystem::path& file);

private:
  enum class Lookup { Found, Missing, Refused };
  bool sendFile(const std::filesystem::path& file, std::string_view rawPath, httplib::Response& res) const;
  Lookup resolve(std::string_view rawPath, std::filesystem::path& out) const;

  std::optional<std::filesystem::path> root_;  // canonical
};

// The navigation test for the fallback: a GET or HEAD whose Accept names text/html.
bool acceptsHtml(const httplib::Request& req);

}  // namespace vask::web
