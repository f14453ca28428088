// Password hashing with argon2id (libsodium's crypto_pwhash_str).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vask::auth {

struct PasswordCost {
  unsigned long long opsLimit = 2;
  std::size_t memLimit = 19u << 20;  // 19 MiB
};

class PasswordHasher {
public:
  explicit PasswordHasher(PasswordCost cost);
  // The encoded hash (algorithm, parameters and salt included).
  std::string hash(std::string_view password) const;
  bool verify(std::string_view password, const std::string& encoded) const;
  // Spends the same time as a verification, so unknown accounts answer as slowly as known ones.
  void burn(std::string_view password) const;

private:
  PasswordCost cost_;
  std::string dummy_;
};

}  // namespace vask::auth
