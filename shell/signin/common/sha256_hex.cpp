/*
 * Hashes the bytes with libsodium's crypto_hash_sha256 and writes each digest byte as two
 * lowercase hex digits, high nibble first; for example, byte 0x3a becomes "3a".
 */
#include "signin/common/sha256_hex.h"

#include <sodium.h>

namespace vask::signin {

std::string sha256Hex(std::string_view text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(sizeof digest * 2);
  for (unsigned char byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

}  // namespace vask::signin
