/*
 * Wraps libsodium's argon2id string hashing. The constructor raises any cost below libsodium's
 * minimums and hashes a fixed password once, so that burn can verify against that hash and spend
 * the time of a real verification.
 */
#include "auth/password.h"

#include <sodium.h>

#include <stdexcept>

#include "util/sodium_init.h"

namespace vask::auth {

PasswordHasher::PasswordHasher(PasswordCost cost) : cost_(cost) {
  ensureSodium();
  if (cost_.opsLimit < crypto_pwhash_OPSLIMIT_MIN) cost_.opsLimit = crypto_pwhash_OPSLIMIT_MIN;
  if (cost_.memLimit < crypto_pwhash_MEMLIMIT_MIN) cost_.memLimit = crypto_pwhash_MEMLIMIT_MIN;
  dummy_ = hash("not a real password");
}

std::string PasswordHasher::hash(std::string_view password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  // libsodium writes a NUL-terminated encoded string into out, so the result ends at the hash.
  return out;
}

bool PasswordHasher::verify(std::string_view password, const std::string& encoded) const {
  return crypto_pwhash_str_verify(encoded.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::burn(std::string_view password) const { (void)verify(password, dummy_); }

}  // namespace vask::auth
