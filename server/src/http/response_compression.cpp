/*
 * Chooses and applies a response coding. compressForClient filters by body size, media type and
 * Accept-Encoding, then prefers Brotli over gzip. Each encoder compresses the whole body in one
 * call, into a buffer sized from the library's worst-case bound, and throws runtime_error on
 * failure.
 */
#include "http/response_compression.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <stdexcept>

#include "web/accept_encoding.h"

namespace vask::http {

bool compressibleType(std::string_view type) {
  const std::string_view media = type.substr(0, type.find(';'));
  // Event streams are excluded before the "text/" prefix test, which they would otherwise pass.
  if (media == "text/event-stream") return false;
  return media.rfind("text/", 0) == 0 || media == "application/json" || media == "application/javascript" ||
         media == "application/xml" || media == "image/svg+xml" || media == "application/manifest+json";
}

std::string gzipCompress(std::string_view plain) {
  z_stream zs{};
  // windowBits 15 + 16 asks zlib for a gzip header and trailer instead of a zlib wrapper.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip: cannot start the encoder");
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room to
  // finish.
  std::string out(deflateBound(&zs, plain.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  // Read before deflateEnd releases the stream.
  const auto written = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip: encoding failed");
  out.resize(written);
  return out;
}

std::string brotliFastCompress(std::string_view plain) {
  std::size_t size = BrotliEncoderMaxCompressedSize(plain.size());
  // When Brotli reports no bound, the buffer falls back to the input size plus 1024.
  if (size == 0) size = plain.size() + 1024;
  std::string out(size, '\0');
  // Quality 5 on Brotli's 0 to 11 scale. `size` goes in as the buffer capacity and comes back as
  // the number of bytes written.
  if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, plain.size(),
                             reinterpret_cast<const uint8_t*>(plain.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data())))
    throw std::runtime_error("brotli: encoding failed");
  out.resize(size);
  return out;
}

std::optional<Compressed> compressForClient(std::string_view body, std::string_view contentType,
                                            std::string_view acceptEncoding, std::size_t minBytes) {
  if (body.size() < minBytes || !compressibleType(contentType) || acceptEncoding.empty()) return std::nullopt;
  if (web::acceptsCoding(acceptEncoding, "br")) return Compressed{"br", brotliFastCompress(body)};
  if (web::acceptsCoding(acceptEncoding, "gzip")) return Compressed{"gzip", gzipCompress(body)};
  return std::nullopt;
}

}  // namespace vask::http
