// Accounts and sessions: registration, sign-in, refresh-token rotation with reuse detection,
// sign-out, password reset and access-token checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "auth/jwt.h"
#include "auth/login_throttle.h"
#include "auth/password.h"
#include "auth/token_hash.h"
#include "clock.h"
#include "config.h"
#include "db/repositories.h"
#include "outbox.h"
#include "util/json.h"

namespace vask::auth {

// The caller of an authenticated request, as stored when the request arrived.
struct AuthUser {
  std::string id;
  std::string email;
  std::string role;
  std::string familyId;
  std::optional<std::string> name;
  std::int64_t createdAt = 0;

  db::User profile() const;
};

struct IssuedSession {
  std::string accessToken;
  std::string refreshToken;
  db::User user;
};

// E-mail as typed (trimmed) and its lookup key.
struct NormalizedEmail {
  std::string display;
  std::string key;
};
// Throws ApiError 400 for anything that is not a plausible address.
NormalizedEmail normalizeEmail(std::string_view raw);


class AuthService {
public:
  AuthService(db::UserRepository& users, db::SessionRepository& sessions, const Clock& clock, const Config& config,
              std::string signingKey, Outbox& outbox);

  IssuedSession registerUser(std::string_view email, std::string_view password,
                             const std::optional<std::string>& name);
  // Throws ApiError 401 "Invalid email or password" for an unknown address or a wrong password,
  // and 429 while the address has to wait after earlier wrong passwords for the account.
  IssuedSession login(std::string_view email, std::string_view password, const std::string& clientAddress = "");
  // Throws ApiError 401 for an unknown, expired, revoked or reused refresh token. A token presented
  // again within the grace period after its rotation gets the family's current refresh token (the
  // pair the first presentation received, or its later successor) instead.
  IssuedSession refresh(std::string_view refreshToken);
  // Ends the session of the refresh token, or of the access token's family when no refresh token
  // is given. Unknown tokens are ignored.
  void logout(const std::optional<std::string>& refreshToken, const std::optional<AuthUser>& caller);

  // Nullopt for a malformed, expired or revoked token, or one whose user is gone.
  std::optional<AuthUser> authenticate(std::string_view accessToken) const;

  // Writes a reset link to the outbox when the address has an account; silent otherwise.
  void forgotPassword(std::string_view email, const std::string& publicUrl);
  // Throws ApiError 400 for an unknown, used or expired reset token.
  void resetPassword(std::string_view token, std::string_view newPassword);

  // Writes a link to the outbox that proves the user receives mail at the account's current
  // address. A message that cannot be written is logged; the caller's request still succeeds.
  void sendEmailVerification(const db::User& user, const std::string& publicUrl);
  // Marks the address verified and returns the user. Throws ApiError 400 for an unknown, used or
  // expired link, or one sent to an address the account no longer has.
  db::User verifyEmail(std::string_view token);

  // Expires every access token of the user (refresh still works).
  void expireAccessTokens(const std::string& userId);
  // Ends every session of the user (refresh fails too).
  void revokeAllSessions(const std::string& userId, const std::string& reason);

  static void validatePassword(std::string_view password);
  // Forgets every sign-in failure (the test hooks).
  void resetLoginLimits() { loginThrottle_.reset(); }

  // A new session for a user whose identity was established elsewhere (an identity provider).
  IssuedSession signInAs(const db::User& user) { return startSession(user); }

private:
  IssuedSession startSession(const db::User& user);
  std::string issueAccessToken(const db::User& user, const std::string& familyId) const;
  // The refresh token that rotating `refreshToken` yields; the same every time.
  std::string successorOf(std::string_view refreshToken) const;

  db::UserRepository& users_;
  db::SessionRepository& sessions_;
  const Clock& clock_;
  const Config& config_;
  std::string successorKey_;
  JwtCodec jwt_;
  PasswordHasher hasher_;
  Outbox& outbox_;
  LoginThrottle loginThrottle_;
};

}  // namespace vask::auth
