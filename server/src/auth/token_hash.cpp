/*
 * Hashes a token with libsodium's SHA-256 and returns the 32 digest bytes as a binary string.
 */
#include "auth/token_hash.h"

#include <sodium.h>

namespace vask::auth {

std::string hashToken(std::string_view token) {
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

}  // namespace vask::auth
