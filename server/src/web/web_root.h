// Serves the built web UI: files under the web root, long-lived caching for the hashed files in
// /assets/, no caching for index.html, and index.html for page navigations the API does not own.
// Text files go to Brotli clients compressed once per file version and kept in memory.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "web/compressed_file_cache.h"

namespace vask::web {

struct WebRootLimits {
  // Brotli bodies kept in memory, in total; the least recently used go beyond it.
  std::size_t cacheBytes = std::size_t{64} << 20;
  // Larger files go to Brotli clients uncompressed: quality 11 costs over a second per MiB,
  // too much to pay on a request, and a file this size is not part of a built web UI.
  std::uintmax_t largestCompressedFile = std::uintmax_t{4} << 20;
};

class WebRoot {
public:
  // Nullopt root: nothing is served. A root that does not exist is reported and treated the same.
  explicit WebRoot(std::optional<std::filesystem::path> root, WebRootLimits limits = {});

  bool enabled() const { return root_.has_value(); }

  // Serves the file for `rawPath` (percent-encoded request path of `req`) when there is one. When
  // there is not and `spaFallback` is true, serves index.html. Returns false when nothing was
  // served. Never serves anything outside the root: ".." segments, encoded separators and
  // symbolic links leading out are refused, and such a request never falls back to index.html.
  bool serve(const httplib::Request& req, std::string_view rawPath, bool spaFallback, httplib::Response& res);

  static std::string contentTypeFor(const std::filesystem::path& file);
  // The types sent compressed: the ones cpp-httplib compresses by itself, so that Brotli and gzip
  // clients see the same choice.
  static bool compressible(std::string_view contentType);

  CompressedFileCache::Stats compressionStats() const { return brotli_.stats(); }

private:
  enum class Lookup { Found, Missing, Refused };
  bool sendFile(const httplib::Request& req, const std::filesystem::path& file, std::string_view rawPath,
                httplib::Response& res);
  Lookup resolve(std::string_view rawPath, std::filesystem::path& out) const;

  std::optional<std::filesystem::path> root_;  // canonical
  WebRootLimits limits_;
  CompressedFileCache brotli_;
};

// The navigation test for the fallback: a GET or HEAD whose Accept names text/html.
bool acceptsHtml(const httplib::Request& req);

}  // namespace vask::web
