/*
 * Decompresses one asset into a string sized in advance from the table's stated raw size.
 */
#include "assets/brotli_decode.h"

#include <brotli/decode.h>

namespace vask::assets {

std::optional<std::string> brotliDecompress(std::span<const unsigned char> compressed, std::size_t rawSize) {
  std::string out(rawSize, '\0');
  std::size_t decodedSize = rawSize;
  const auto result = BrotliDecoderDecompress(compressed.size(), compressed.data(), &decodedSize,
                                              reinterpret_cast<std::uint8_t*>(out.data()));
  // A failed decode, or one that yields fewer bytes than stated, is rejected: 100 of 120 bytes
  // gives nullopt.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != rawSize) return std::nullopt;
  return out;
}

}  // namespace vask::assets
