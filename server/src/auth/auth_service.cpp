/*
 * Account and session logic on top of the user and session repositories. Registration, password
 * login and provider sign-in through signInAs all end in startSession. It stores only the hash of
 * a random refresh token as a new session family and signs an access token carrying the family id
 * and the user's token epoch. refresh derives a fixed chain of successor tokens with a key taken
 * from the signing key, and lets the repository decide between rotation, replay and reuse.
 * authenticate re-checks each access token against its family and epoch. Reset and verification
 * links are single-use tokens stored as hashes and delivered through the outbox.
 */
#include "auth/auth_service.h"

#include <sodium.h>

#include "errors.h"
#include "log.h"
#include "util/text.h"

namespace vask::auth {

namespace {
constexpr std::size_t kMaxEmailLength = 254;
constexpr std::size_t kMinPasswordLength = 8;
constexpr std::size_t kMaxPasswordBytes = 1024;
constexpr std::size_t kMaxNameLength = 100;
// Random byte count for refresh, reset and verification tokens alike.
constexpr std::size_t kRefreshTokenBytes = 32;
constexpr int kEmailVerificationTtlHours = 48;
const char* kInvalidCredentials = "Invalid email or password";
const char* kInvalidRefresh = "Invalid or expired refresh token";
// How many rotations a replay inside the grace period may lag behind the token in use.
constexpr std::size_t kReplayChainLength = 8;

// Returns the 32 raw MAC bytes as a binary string, not text; callers hash or base64url-encode it.
std::string hmacSha256(std::string_view key, std::string_view message) {
  unsigned char out[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  crypto_auth_hmacsha256_final(&st, out);
  return std::string(reinterpret_cast<const char*>(out), sizeof out);
}
}  // namespace

NormalizedEmail normalizeEmail(std::string_view raw) {
  std::string email = text::trim(raw);
  if (email.empty()) throw ApiError::badRequest("Email is required");
  if (email.size() > kMaxEmailLength) throw ApiError::badRequest("Email address is too long");
  const auto at = email.find('@');
  const bool shaped = at != std::string::npos && at > 0 && at + 1 < email.size() &&
                      email.find('@', at + 1) == std::string::npos;
  bool clean = true;
  for (unsigned char c : email)
    if (c <= 0x20 || c == 0x7F) clean = false;
  if (!shaped || !clean || !text::isValidUtf8(email)) throw ApiError::badRequest("Invalid email address");
  return {email, text::toLower(email)};
}

db::User AuthUser::profile() const {
  db::User u;
  u.id = id;
  u.email = email;
  u.role = role;
  u.name = name;
  u.createdAt = createdAt;
  return u;
}

AuthService::AuthService(db::UserRepository& users, db::SessionRepository& sessions, const Clock& clock,
                         const Config& config, std::string signingKey, Outbox& outbox)
    : users_(users),
      sessions_(sessions),
      clock_(clock),
      config_(config),
      successorKey_(hmacSha256(signingKey, "vask refresh-token successor")),
      jwt_(std::move(signingKey)),
      hasher_(PasswordCost{config.passwordOpsLimit, config.passwordMemLimit}),
      outbox_(outbox),
      loginThrottle_(clock) {}

// Limits count bytes, not characters.
void AuthService::validatePassword(std::string_view password) {
  if (password.size() < kMinPasswordLength) throw ApiError::badRequest("Password must be at least 8 characters");
  if (password.size() > kMaxPasswordBytes) throw ApiError::badRequest("Password is too long");
}

// gen copies the user's epoch; expireAccessTokens raises it, and authenticate then rejects tokens
// signed earlier. iat and exp are in seconds.
std::string AuthService::issueAccessToken(const db::User& user, const std::string& familyId) const {
  const std::int64_t now = clock_.nowSeconds();
  AccessClaims c;
  c.sub = user.id;
  c.email = user.email;
  c.sid = familyId;
  c.gen = user.tokenEpoch;
  c.iat = now;
  c.exp = now + config_.accessTokenTtlSeconds;
  return jwt_.sign(c);
}

// The family expiry is in milliseconds: for example, 30 days gives now + 2,592,000,000. The raw
// refresh token leaves only in the returned session.
IssuedSession AuthService::startSession(const db::User& user) {
  const std::int64_t now = clock_.nowMillis();
  const std::string familyId = text::newUuid();
  std::string refreshToken = text::randomToken(kRefreshTokenBytes);
  sessions_.startFamily(familyId, user.id, hashToken(refreshToken), now,
                        now + std::int64_t{config_.refreshTokenTtlDays} * 86400000);
  return {issueAccessToken(user, familyId), std::move(refreshToken), user};
}

// A name that trims to nothing stays unset. users_.create returning false, which happens on an
// existing email key, becomes 409.
IssuedSession AuthService::registerUser(std::string_view email, std::string_view password,
                                        const std::optional<std::string>& name) {
  const auto addr = normalizeEmail(email);
  validatePassword(password);
  db::User user;
  user.id = text::newUuid();
  user.email = addr.display;
  if (name) {
    std::string trimmed = text::trim(*name);
    if (trimmed.size() > kMaxNameLength) throw ApiError::badRequest("Name is too long");
    if (!trimmed.empty()) user.name = std::move(trimmed);
  }
  user.role = "USER";
  user.passwordHash = hasher_.hash(password);
  user.createdAt = clock_.nowMillis();
  if (!users_.create(user, addr.key, user.createdAt)) throw ApiError(409, "Email already registered", "email_taken");
  log::info("user_registered", {{"user", user.id}});
  return startSession(user);
}

IssuedSession AuthService::login(std::string_view email, std::string_view password,
                                 const std::string& clientAddress) {
  const auto addr = normalizeEmail(email);
  // The throttle runs before any password check and is keyed by the lower-cased address and the
  // client address.
  const auto attempt = loginThrottle_.begin(addr.key, clientAddress);
  if (!attempt.allowed)
    throw ApiError(429, "Too many attempts. Please try again later.", "rate_limited")
        .withHeader("Retry-After", std::to_string(attempt.retryAfterSeconds));
  // An empty or oversized password gets the same 401 as a wrong one, without reaching the hasher.
  if (password.empty() || password.size() > kMaxPasswordBytes)
    throw ApiError(401, kInvalidCredentials, "invalid_credentials");
  const auto user = users_.findByEmailKey(addr.key);
  // An unknown account and one without a password, such as a provider-only account, get the same
  // 401 as a wrong password after hasher_.burn is called.
  if (!user || !user->passwordHash) {
    hasher_.burn(password);
    throw ApiError(401, kInvalidCredentials, "invalid_credentials");
  }
  if (!hasher_.verify(password, *user->passwordHash)) throw ApiError(401, kInvalidCredentials, "invalid_credentials");
  // Only a correct password reaches succeeded(attempt).
  loginThrottle_.succeeded(attempt);
  return startSession(*user);
}

std::string AuthService::successorOf(std::string_view refreshToken) const {
  return text::base64UrlEncode(hmacSha256(successorKey_, refreshToken));
}

IssuedSession AuthService::refresh(std::string_view refreshToken) {
  // The same 512-byte cap is used by logout and the reset and verification links.
  if (refreshToken.empty() || refreshToken.size() > 512) throw ApiError(401, kInvalidRefresh, "invalid_refresh_token");
  const std::int64_t now = clock_.nowMillis();
  // Each successor is derived from its predecessor with the server's key, so a replay of a token
  // can be answered again with the same pair while only hashes are stored.
  std::vector<std::string> chain;
  std::vector<std::string> chainHashes;
  std::string token(refreshToken);
  // chain[0] is the successor of the presented token and chain[i] the successor of chain[i-1],
  // eight in all; the repository sees only their hashes.
  for (std::size_t i = 0; i < kReplayChainLength; ++i) {
    token = successorOf(token);
    chainHashes.push_back(hashToken(token));
    chain.push_back(token);
  }
  const auto r = sessions_.rotate(hashToken(refreshToken), chainHashes, now,
                                  now + std::int64_t{config_.refreshTokenTtlDays} * 86400000,
                                  std::int64_t{config_.refreshReuseGraceSeconds} * 1000);
  using O = db::SessionRepository::Outcome;
  std::string next;
  switch (r.outcome) {
    case O::Rotated: next = chain.front(); break;
    case O::Replayed:
      log::info("refresh_token_replayed", {{"user", r.userId}, {"family", r.familyId}});
      // replayedIndex selects which successor the family now holds. An index of 1 returns the
      // successor's successor, for a token replayed after the family rotated twice.
      next = chain[r.replayedIndex];
      break;
    case O::ReusedWithinGrace:
      // Reuse inside the grace period that cannot be answered from the chain is refused without
      // the reuse warning.
      throw ApiError(401, kInvalidRefresh, "refresh_token_rotated");
    case O::ReuseDetected:
      log::warn("refresh_token_reuse", {{"user", r.userId}, {"family", r.familyId}});
      throw ApiError(401, kInvalidRefresh, "refresh_token_reused");
    default: throw ApiError(401, kInvalidRefresh, "invalid_refresh_token");
  }
  // A session whose user no longer exists is treated as an invalid token.
  const auto user = users_.findById(r.userId);
  if (!user) throw ApiError(401, kInvalidRefresh, "invalid_refresh_token");
  return {issueAccessToken(*user, r.familyId), std::move(next), *user};
}

void AuthService::logout(const std::optional<std::string>& refreshToken, const std::optional<AuthUser>& caller) {
  const std::int64_t now = clock_.nowMillis();
  // The refresh token is tried first; if revokeByToken finds nothing, the caller's access-token
  // family is revoked instead.
  if (refreshToken && !refreshToken->empty() && refreshToken->size() <= 512) {
    if (sessions_.revokeByToken(hashToken(*refreshToken), now, "logout")) return;
  }
  if (caller) sessions_.revokeFamily(caller->familyId, now, "logout");
}

std::optional<AuthUser> AuthService::authenticate(std::string_view accessToken) const {
  const auto claims = jwt_.verify(accessToken, clock_.nowSeconds());
  if (!claims) return std::nullopt;
  const auto state = sessions_.accessState(claims->sub, claims->sid);
  // A signature that is still valid is not enough: the family must be active and the epoch
  // unchanged.
  if (!state || !state->familyActive || state->user.tokenEpoch != claims->gen) return std::nullopt;
  return AuthUser{claims->sub, state->user.email, state->user.role, claims->sid, state->user.name,
                  state->user.createdAt};
}

void AuthService::forgotPassword(std::string_view email, const std::string& publicUrl) {
  NormalizedEmail addr;
  try {
    addr = normalizeEmail(email);
  } catch (const ApiError&) {
    return;  // the answer is the same for every address
  }
  const auto user = users_.findByEmailKey(addr.key);
  if (!user) return;
  const std::int64_t now = clock_.nowMillis();
  const std::string token = text::randomToken(kRefreshTokenBytes);
  // The expiry is minutes times 60,000 ms; only the hash is stored, and the raw token travels only
  // in the link.
  users_.createPasswordReset(hashToken(token), user->id, now,
                             now + std::int64_t{config_.passwordResetTtlMinutes} * 60000);
  const std::string link = publicUrl + "/auth/reset-password?token=" + token;
  // The caller's answer must not tell a known address from an unknown one, so a message that
  // cannot be written (a full disk) is only logged.
  try {
    outbox_.send(user->email, "Reset your Vask Terminal password",
                 "Someone asked to reset the password of your Vask Terminal account.\n"
                 "Open this link within " +
                     std::to_string(config_.passwordResetTtlMinutes) +
                     " minutes to choose a new password:\n" + link +
                     "\nIf it was not you, ignore this message; your password stays the same.",
                 now);
  } catch (const std::exception& e) {
    log::error("password_reset_not_sent", {{"user", user->id}, {"error", e.what()}});
    return;
  }
  log::info("password_reset_sent", {{"user", user->id}});
}

void AuthService::resetPassword(std::string_view token, std::string_view newPassword) {
  // The password is checked before the token is consumed, so a too-short password leaves the link
  // usable.
  validatePassword(newPassword);
  if (token.empty() || token.size() > 512) throw ApiError::badRequest("This reset link is invalid or has expired");
  // Consuming returns the user id for a known, unused and unexpired token, and nullopt otherwise.
  const auto userId = users_.consumePasswordReset(hashToken(token), clock_.nowMillis());
  if (!userId) throw ApiError::badRequest("This reset link is invalid or has expired");
  users_.setPasswordHash(*userId, hasher_.hash(newPassword), clock_.nowMillis());
  // A new password ends every existing session.
  revokeAllSessions(*userId, "password_reset");
  log::info("password_reset_done", {{"user", *userId}});
}

void AuthService::sendEmailVerification(const db::User& user, const std::string& publicUrl) {
  const std::int64_t now = clock_.nowMillis();
  const std::string token = text::randomToken(kRefreshTokenBytes);
  // The verification records the lower-cased address. 48 hours gives an expiry of now +
  // 172,800,000 ms.
  users_.createEmailVerification(hashToken(token), user.id, text::toLower(user.email), now,
                                 now + std::int64_t{kEmailVerificationTtlHours} * 3'600'000);
  const std::string link = publicUrl + "/auth/verify-email?token=" + token;
  try {
    outbox_.send(user.email, "Confirm your Vask Terminal email address",
                 "Open this link within " + std::to_string(kEmailVerificationTtlHours) +
                     " hours to confirm that this address belongs to your Vask Terminal account:\n" + link +
                     "\nIf you did not ask for this, ignore this message.",
                 now);
  } catch (const std::exception& e) {
    log::error("email_verification_not_sent", {{"user", user.id}, {"error", e.what()}});
    return;
  }
  log::info("email_verification_sent", {{"user", user.id}});
}

db::User AuthService::verifyEmail(std::string_view token) {
  const char* invalid = "This confirmation link is invalid or has expired";
  if (token.empty() || token.size() > 512) throw ApiError::badRequest(invalid);
  const auto userId = users_.consumeEmailVerification(hashToken(token), clock_.nowMillis());
  const auto user = userId ? users_.findById(*userId) : std::nullopt;
  if (!user) throw ApiError::badRequest(invalid);
  log::info("email_verified", {{"user", user->id}});
  return *user;
}

// Raising the epoch fails the gen check in authenticate for every token already issued. refresh
// reloads the user, so tokens it signs carry the new epoch.
void AuthService::expireAccessTokens(const std::string& userId) { users_.bumpTokenEpoch(userId); }

void AuthService::revokeAllSessions(const std::string& userId, const std::string& reason) {
  sessions_.revokeAllForUser(userId, clock_.nowMillis(), reason);
}

}  // namespace vask::auth
