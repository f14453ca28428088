/*
 * Compresses a whole body with Brotli in a single call.
 */
#include "web/brotli_encode.h"

#include <brotli/encode.h>

#include <stdexcept>

namespace vask::web {

std::string brotliCompress(std::string_view plain) {
  // The buffer is sized to the encoder's worst-case bound, so the one-shot call cannot run out of
  // room.
  std::string out(BrotliEncoderMaxCompressedSize(plain.size()), '\0');
  if (out.empty()) throw std::runtime_error("input too large for Brotli");  // the bound overflowed
  // `written` goes in as the buffer's capacity and comes back as the compressed length.
  std::size_t written = out.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, plain.size(),
                             reinterpret_cast<const std::uint8_t*>(plain.data()), &written,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    throw std::runtime_error("Brotli compression failed");
  out.resize(written);
  return out;
}

}  // namespace vask::web
