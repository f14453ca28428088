// Access tokens: compact JWTs signed with HMAC-SHA256 (HS256).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vask::auth {

struct AccessClaims {
  std::string sub;    // user id (UUID)
  std::string email;
  std::string sid;    // session family that issued the token
  std::int64_t gen = 0;  // the user's token epoch at issue time
  std::int64_t iat = 0;  // seconds
  std::int64_t exp = 0;  // seconds
};

class JwtCodec {
public:
  explicit JwtCodec(std::string key);
  std::string sign(const AccessClaims& claims) const;
  // Checks shape, algorithm, signature and expiry. Nullopt for any token that fails.
  std::optional<AccessClaims> verify(std::string_view token, std::int64_t nowSeconds) const;

private:
  std::string key_;
};

// Any claims as an HS256 JWT, and back. `verifyHs256` checks the shape, the algorithm and the
// signature only; the caller checks the claims (issuer, audience, expiry).
std::string signHs256(const std::string& key, const json& claims);
std::optional<json> verifyHs256(const std::string& key, std::string_view token);

}  // namespace vask::auth
