// Compressing an answer for the client that asked: Brotli when accepted, else gzip, for text
// and JSON bodies large enough to gain from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vask::http {

struct Compressed {
  std::string coding;  // "br" or "gzip"
  std::string body;
};

// Text (not event streams), JSON, JavaScript, XML and SVG.
bool compressibleType(std::string_view contentType);

// Nullopt when the type does not compress, the body is under `minBytes`, or the client accepts
// neither coding.
std::optional<Compressed> compressForClient(std::string_view body, std::string_view contentType,
                                            std::string_view acceptEncoding, std::size_t minBytes = 1024);

std::string gzipCompress(std::string_view plain);
// Brotli at a quality fit for per-request work (the static files use the slow, best one once).
std::string brotliFastCompress(std::string_view plain);

}  // namespace vask::http
