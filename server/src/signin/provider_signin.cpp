/*
 * Turns a verified provider identity into a signed-in session. signIn builds a candidate user,
 * lets the identity repository resolve it to an existing or a new account, and then asks the auth
 * service to sign that user in. configure keeps provider settings per id, and find looks them up.
 * claimIdentityToken keeps hashes of ID tokens already used until they expire, so each live token
 * can be claimed once.
 */
#include "signin/provider_signin.h"

#include "errors.h"
#include "log.h"
#include "util/text.h"

namespace vask::signin {

namespace {
constexpr std::size_t kMaxNameLength = 100;

// The trimmed name must be non-empty, valid UTF-8 and at most 100 bytes. A longer name is dropped,
// not cut short.
std::optional<std::string> cleanName(const std::optional<std::string>& raw) {
  if (!raw) return std::nullopt;
  std::string name = text::trim(*raw);
  if (name.empty() || !text::isValidUtf8(name)) return std::nullopt;
  if (name.size() > kMaxNameLength) return std::nullopt;
  return name;
}
}  // namespace

std::string newPlaceholderEmail(const std::string& provider) {
  return provider + "-" + text::randomHex(8) + "@" + kPlaceholderEmailDomain;
}

ProviderSignIn::ProviderSignIn(auth::AuthService& auth, db::IdentityRepository& identities, const Clock& clock)
    : auth_(auth), identities_(identities), clock_(clock), attempts_(clock) {}

void ProviderSignIn::configure(ProviderSettings settings) {
  // The id is copied before settings is moved. Configuring the same id again replaces the earlier
  // settings.
  const std::string id = settings.id;
  providers_[id] = std::move(settings);
}

const ProviderSettings* ProviderSignIn::find(const std::string& id) const {
  auto it = providers_.find(id);
  return it == providers_.end() ? nullptr : &it->second;
}

ProviderSignIn::Outcome ProviderSignIn::signIn(const std::string& provider, const ProviderIdentity& who,
                                               const std::optional<std::string>& fallbackName) {
  db::IdentitySignIn req;
  req.provider = provider;
  req.subject = who.subject;

  std::optional<auth::NormalizedEmail> address;
  if (who.email) {
    try {
      address = auth::normalizeEmail(*who.email);
    } catch (const ApiError&) {
      address.reset();  // an address we cannot use is treated as hidden
    }
  }
  // The address is offered as a verified key only when the provider vouched for it. Otherwise it
  // serves at most as the new account's display address.
  if (address && who.emailVerified) req.verifiedEmailKey = address->key;

  db::User& u = req.newUser;
  u.id = text::newUuid();
  // Without a usable address the new user gets a placeholder address. The name falls back to
  // fallbackName when the token's own name is missing or unusable.
  u.email = address ? address->display : newPlaceholderEmail(provider);
  u.name = cleanName(who.name);
  if (!u.name) u.name = cleanName(fallbackName);
  u.role = "USER";
  u.createdAt = clock_.nowMillis();
  // The placeholder or normalized address is lowercased to form the key for the new account's
  // email.
  req.newEmailKey = text::toLower(u.email);

  const auto resolved = identities_.resolve(req, clock_.nowMillis());
  using Status = db::IdentityResolution::Status;
  // Both conflicts answer 409 with distinct codes. The link message names the provider's
  // configured label, or its id when the provider is not configured.
  if (resolved.status == Status::EmailTaken)
    throw ApiError(409, "An account with this email already exists. Sign in with your password first.",
                   "email_taken");
  if (resolved.status == Status::LinkRequired) {
    log::info("provider_link_required", {{"provider", provider}});
    throw ApiError(409,
                   "An account with this email already exists. Sign in with your password and confirm your email "
                   "address, then continue with " +
                       (find(provider) ? find(provider)->label : provider) + " again.",
                   "account_link_required");
  }
  const bool created = resolved.status == Status::Created;
  log::info(created ? "provider_user_created" : "provider_sign_in", {{"provider", provider}, {"user", resolved.user.id}});
  return {auth_.signInAs(resolved.user), created};
}

bool ProviderSignIn::claimIdentityToken(std::string_view idToken, std::int64_t expiresAtSeconds) {
  const std::int64_t now = clock_.nowMillis();
  std::lock_guard lock(usedTokensMutex_);
  // Tokens past their expiry are refused by the provider check anyway; forget them.
  std::erase_if(usedTokens_, [&](const auto& e) { return e.second <= now; });
  const std::int64_t expiresAt = expiresAtSeconds * 1000;
  // While the table is full, any new token is refused. A token that is already stored gets false
  // from emplace.
  if (usedTokens_.size() >= kMaxUsedTokens) return false;  // refuse rather than forget a live one
  return usedTokens_.emplace(auth::hashToken(idToken), expiresAt).second;
}

}  // namespace vask::signin
