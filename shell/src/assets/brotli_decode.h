#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace vask::assets {

// Decompresses one table entry; nullopt when the bytes are not valid Brotli of the stated size.
std::optional<std::string> brotliDecompress(std::span<const unsigned char> compressed, std::size_t rawSize);

}  // namespace vask::assets
