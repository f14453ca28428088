/*
 * Acts as the provider side of a provider sign-in. authorize builds an ID token for a chosen
 * identity, signs it HS256 with the provider's key and files it under a random one-time code. Each
 * Endpoint passes exchangeCode and verifyIdToken on to redeem and verify with its provider name
 * fixed. Pending codes live in a hash table plus a queue in issue order, both guarded by mutex_,
 * which keeps the table bounded. A subject is derived from the key, the provider and the address,
 * so the same key yields the same subject for a person each time.
 */
#include "signin/dev_identity_provider.h"

#include <sodium.h>

#include <stdexcept>

#include "auth/jwt.h"
#include "util/sodium_init.h"
#include "util/text.h"

namespace vask::signin {

namespace {
constexpr std::size_t kMaxCodes = 10'000;
}  // namespace

// There is one Endpoint per provider name. It holds only a reference to its owner and the name, so
// it can be used only while the owner lives.
class DevIdentityProvider::Endpoint final : public IdentityProvider {
public:
  Endpoint(DevIdentityProvider& owner, std::string provider) : owner_(owner), provider_(std::move(provider)) {}
  std::optional<std::string> exchangeCode(std::string_view code, const std::string& clientId,
                                          const std::string& redirectUri) override {
    return owner_.redeem(provider_, code, clientId, redirectUri);
  }
  std::optional<ProviderIdentity> verifyIdToken(std::string_view idToken, const std::string& clientId) override {
    return owner_.verify(provider_, idToken, clientId);
  }

private:
  DevIdentityProvider& owner_;
  std::string provider_;
};

DevIdentityProvider::DevIdentityProvider(std::string key, const Clock& clock, std::function<std::string()> publicUrl)
    : key_(std::move(key)), clock_(clock), publicUrl_(std::move(publicUrl)) {
  ensureSodium();
  // The key also serves as the HMAC key for subjects, and it must be at least 32 bytes.
  if (key_.size() < 32) throw std::invalid_argument("the identity provider's key must be at least 32 bytes");
  // Only these two names get endpoints, so endpoint throws for any other name.
  for (const char* p : {"apple", "google"}) endpoints_[p] = std::make_unique<Endpoint>(*this, p);
}

DevIdentityProvider::~DevIdentityProvider() = default;

const std::vector<DevIdentity>& DevIdentityProvider::presets() {
  static const std::vector<DevIdentity> list = {
      {"Ada Lovelace", "ada@example.com"},
      {"Grace Hopper", "grace@example.com"},
      {"Alan Turing", "alan@example.com"},
  };
  return list;
}

std::string DevIdentityProvider::issuer(const std::string& provider) const {
  return publicUrl_() + "/dev-idp/" + provider;
}

IdentityProvider& DevIdentityProvider::endpoint(const std::string& provider) {
  auto it = endpoints_.find(provider);
  if (it == endpoints_.end()) throw std::invalid_argument("unknown identity provider " + provider);
  return *it->second;
}

std::string DevIdentityProvider::sign(const json& claims) const { return auth::signHs256(key_, claims); }

// Stable per provider and address, and not the address itself (as with the real providers).
std::string DevIdentityProvider::subjectFor(const std::string& provider, const std::string& email) const {
  // Computes HMAC-SHA256 over "subject|<provider>|<lowercased email>", keyed with the provider
  // key, and puts the first 16 bytes of the MAC in hex after "dev.". Case variants of one address
  // share a subject, and the same address gets a different subject from each provider.
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  const std::string input = "subject|" + provider + "|" + text::toLower(email);
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key_.data()), key_.size());
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(input.data()), input.size());
  crypto_auth_hmacsha256_final(&st, mac);
  return "dev." + text::toHex(std::string_view(reinterpret_cast<const char*>(mac), 16));
}

DevIdentityProvider::Grant DevIdentityProvider::authorize(const std::string& provider, const std::string& clientId,
                                                          const std::string& redirectUri, const DevIdentity& who,
                                                          const std::optional<std::string>& nonce) {
  const std::int64_t now = clock_.nowMillis();
  // Times are epoch seconds: a token issued at 1,000,000 ms has iat 1,000 and exp 1,600. A hidden
  // address leaves out the email claim and sets email_verified to false.
  json claims = {{"iss", issuer(provider)},
                 {"aud", clientId},
                 {"sub", subjectFor(provider, who.email)},
                 {"email_verified", !who.hideEmail},
                 {"iat", now / 1000},
                 {"exp", now / 1000 + kIdTokenTtlSeconds}};
  if (!who.hideEmail) claims["email"] = who.email;
  if (!who.name.empty()) claims["name"] = who.name;
  // An empty nonce is left out, just like a missing one.
  if (nonce && !nonce->empty()) claims["nonce"] = *nonce;

  Grant g{text::randomToken(32), sign(claims)};
  std::lock_guard lock(mutex_);
  // Expired codes leave from the front; the table never holds more than kMaxCodes.
  while (!codeOrder_.empty()) {
    auto it = codes_.find(codeOrder_.front());
    if (codes_.size() < kMaxCodes && it != codes_.end() && it->second.expiresAt > now) break;
    if (it != codes_.end()) codes_.erase(it);
    codeOrder_.pop_front();
  }
  codes_[g.code] = PendingCode{provider, clientId, redirectUri, g.idToken, now + kCodeTtlMillis};
  // Redeemed codes stay in codeOrder_ until they reach the front, where the loop above drops them.
  codeOrder_.push_back(g.code);
  return g;
}

std::optional<std::string> DevIdentityProvider::redeem(const std::string& provider, std::string_view code,
                                                       const std::string& clientId, const std::string& redirectUri) {
  const std::int64_t now = clock_.nowMillis();
  std::lock_guard lock(mutex_);
  auto it = codes_.find(std::string(code));
  if (it == codes_.end()) return std::nullopt;
  PendingCode pending = std::move(it->second);
  codes_.erase(it);  // one attempt per code, right or wrong
  // The provider, client id and redirect URI must all match what authorize stored, and the code
  // must still be unexpired.
  if (pending.expiresAt <= now || pending.provider != provider || pending.clientId != clientId ||
      pending.redirectUri != redirectUri)
    return std::nullopt;
  return pending.idToken;
}

std::optional<ProviderIdentity> DevIdentityProvider::verify(const std::string& provider, std::string_view idToken,
                                                            const std::string& clientId) const {
  const auto claims = auth::verifyHs256(key_, idToken);
  if (!claims) return std::nullopt;
  const json& c = *claims;
  auto str = [&](const char* k) -> std::optional<std::string> {
    auto it = c.find(k);
    if (it == c.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto exp = c.find("exp");
  // exp must be an integer later than the clock's current second, so an expired or non-integer exp
  // is refused.
  if (exp == c.end() || !exp->is_number_integer() || exp->get<std::int64_t>() <= clock_.nowSeconds()) return std::nullopt;
  // A missing or non-string iss or aud becomes nullopt. That never equals a string, so such a
  // token fails too.
  if (str("iss") != issuer(provider) || str("aud") != clientId) return std::nullopt;
  const auto sub = str("sub");
  if (!sub || sub->empty()) return std::nullopt;

  ProviderIdentity id;
  id.subject = *sub;
  id.email = str("email");
  // An empty email claim counts as no address.
  if (id.email && id.email->empty()) id.email.reset();
  const auto verified = c.find("email_verified");
  // The address counts as verified only when it is present and email_verified is true, either as a
  // boolean or as the string "true".
  id.emailVerified = id.email && verified != c.end() &&
                     ((verified->is_boolean() && verified->get<bool>()) || (verified->is_string() && *verified == "true"));
  id.name = str("name");
  id.nonce = str("nonce");
  id.expiresAt = exp->get<std::int64_t>();
  return id;
}

}  // namespace vask::signin
