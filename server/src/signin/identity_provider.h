// What the sign-in callbacks need from an identity provider (Apple, Google): turn an
// authorization code into an ID token, and check an ID token. The development identity provider
// implements it today; a real provider's client can implement the same two calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vask::signin {

// The person an ID token vouches for.
struct ProviderIdentity {
  std::string subject;               // the provider's stable id of the person
  std::optional<std::string> email;  // absent when the person hid it
  bool emailVerified = false;
  std::optional<std::string> name;
  std::optional<std::string> nonce;  // what the authorization request asked the token to carry
  std::int64_t expiresAt = 0;        // the token's `exp`, epoch seconds
};

class IdentityProvider {
public:
  virtual ~IdentityProvider() = default;
  // The ID token for a one-time authorization code that was issued to `clientId` for
  // `redirectUri`. Nullopt when the code is unknown, used, expired or issued to someone else;
  // a code is spent by the first attempt either way.
  virtual std::optional<std::string> exchangeCode(std::string_view code, const std::string& clientId,
                                                  const std::string& redirectUri) = 0;
  // Checks the token's signature, issuer, audience (`clientId`) and expiry.
  virtual std::optional<ProviderIdentity> verifyIdToken(std::string_view idToken, const std::string& clientId) = 0;
};

}  // namespace vask::signin
