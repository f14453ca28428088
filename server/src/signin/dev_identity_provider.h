// The development identity provider: a stand-in for Apple's and Google's sign-in pages, built into
// the reference server so that every provider sign-in runs offline. It shows a consent page
// (routes/routes_dev_idp.cpp), hands out one-time authorization codes and issues HS256 ID tokens
// signed with its own key (`dev-idp.key` in the data folder, never the access-token key).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "clock.h"
#include "signin/identity_provider.h"
#include "util/json.h"

namespace vask::signin {

// Who the person on the consent page says they are.
struct DevIdentity {
  std::string name;
  std::string email;
  bool hideEmail = false;  // Apple's "Hide my email": the token carries no address
};

class DevIdentityProvider {
public:
  // `publicUrl` gives the server's public origin (known once the port is bound); issuers are
  // `<public url>/dev-idp/<provider>`.
  DevIdentityProvider(std::string key, const Clock& clock, std::function<std::string()> publicUrl);
  ~DevIdentityProvider();

  static const std::vector<DevIdentity>& presets();
  static bool knowsProvider(const std::string& provider) { return provider == "apple" || provider == "google"; }

  std::string issuer(const std::string& provider) const;

  struct Grant {
    std::string code;     // one-time, 120 s, bound to the client id and redirect URI
    std::string idToken;  // the token the code exchanges for
  };
  Grant authorize(const std::string& provider, const std::string& clientId, const std::string& redirectUri,
                  const DevIdentity& who, const std::optional<std::string>& nonce);

  // The provider's side of the sign-in callbacks ("apple" or "google").
  IdentityProvider& endpoint(const std::string& provider);

  // Signs any claims with the provider's key (tests build bad tokens with it).
  std::string sign(const json& claims) const;

  static constexpr std::int64_t kCodeTtlMillis = 120'000;
  static constexpr std::int64_t kIdTokenTtlSeconds = 600;

private:
  class Endpoint;
  struct PendingCode {
    std::string provider, clientId, redirectUri, idToken;
    std::int64_t expiresAt = 0;
  };
  std::optional<std::string> redeem(const std::string& provider, std::string_view code, const std::string& clientId,
                                    const std::string& redirectUri);
  std::optional<ProviderIdentity> verify(const std::string& provider, std::string_view idToken,
                                         const std::string& clientId) const;
  std::string subjectFor(const std::string& provider, const std::string& email) const;

  std::string key_;
  const Clock& clock_;
  std::function<std::string()> publicUrl_;
  std::map<std::string, std::unique_ptr<Endpoint>> endpoints_;
  std::mutex mutex_;
  std::unordered_map<std::string, PendingCode> codes_;
  std::deque<std::string> codeOrder_;  // oldest first, to bound the table
};

}  // namespace vask::signin
