// Sign-in through an identity provider: the configured providers (client id and the provider's
// client) and the account an identity signs in as.
#pragma once

#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <optional>
#include <string>

#include "auth/auth_service.h"
#include "clock.h"
#include "db/repositories.h"
#include "signin/identity_provider.h"
#include "signin/signin_attempt.h"

namespace vask::signin {

// Accounts created from an identity that shares no address get one under this domain; the web
// UI recognises it and asks for a real address.
inline constexpr const char* kPlaceholderEmailDomain = "privaterelay.invalid";
// "<provider>-<16 hex>@privaterelay.invalid", fresh each time.
std::string newPlaceholderEmail(const std::string& provider);

struct ProviderSettings {
  std::string id;        // "apple" or "google"
  std::string label;     // "Apple", "Google"
  std::string clientId;  // the services id / OAuth client id the provider issued to us
  IdentityProvider* client = nullptr;  // null when no provider is configured
};

class ProviderSignIn {
public:
  ProviderSignIn(auth::AuthService& auth, db::IdentityRepository& identities, const Clock& clock);

  void configure(ProviderSettings settings);
  // Nullopt for a provider this server does not know.
  const ProviderSettings* find(const std::string& id) const;

  struct Outcome {
    auth::IssuedSession session;
    bool isNewUser = false;
  };
  // Finds or creates the account of the identity and opens a session. `fallbackName` is a name the
  // provider sent beside the token (Apple's first-authorization `user`). Throws ApiError 409
  // "email_taken" when a new account would take an address that another account has and the
  // provider did not verify, and 409 "account_link_required" when the account with the address
  // never verified it (its owner signs in with the password and confirms the address first).
  Outcome signIn(const std::string& provider, const ProviderIdentity& who,
                 const std::optional<std::string>& fallbackName);

  AttemptResults& attempts() { return attempts_; }

  // Records that an ID token was used to sign in; false when it already was (a replay), until the
  // token expires.
  bool claimIdentityToken(std::string_view idToken, std::int64_t expiresAtSeconds);

private:
  auth::AuthService& auth_;
  db::IdentityRepository& identities_;
  const Clock& clock_;
  std::map<std::string, ProviderSettings> providers_;
  AttemptResults attempts_;
  static constexpr std::size_t kMaxUsedTokens = 100'000;
  std::mutex usedTokensMutex_;
  std::unordered_map<std::string, std::int64_t> usedTokens_;  // token hash -> expiry (epoch ms)
};

}  // namespace vask::signin
