// Access tokens, refresh-token rotation and reuse detection, sign-out, password reset.
#include <gtest/gtest.h>
#include <sodium.h>

#include "auth/auth_service.h"
#include "auth/jwt.h"
#include "db/database.h"
#include "db/migrations.h"
#include "db/repositories.h"
#include "errors.h"
#include "test_support.h"
#include "util/text.h"

namespace vask::auth {
namespace {

using vask::testing::TempDir;

// A 32-byte signing key; some tests build a second service or codec with a different key to show
// that tokens do not cross keys.
const std::string kKey(32, 'k');

// Each test gets a new temporary directory, a migrated SQLite database, a mail outbox file and a
// fixed clock, so no state carries over between tests.
class AuthTest : public ::testing::Test {
protected:
  void SetUp() override {
    config = vask::testing::testConfig(dir.path());
    // In fixed mode time moves only through clock.advance, which makes the expiry and grace
    // boundaries exact.
    clock.set({ClockSetting::Mode::Fixed, 1'700'000'000'000});
    db = std::make_unique<db::Database>(dir.path() / "auth.db");
    db::applyMigrations(*db);
    repos = db::makeSqliteRepositories(*db);
    outbox = std::make_unique<Outbox>(dir.path() / "outbox.jsonl");
    auth = std::make_unique<AuthService>(*repos.users, *repos.sessions, clock, config, kKey, *outbox);
  }

  // Turns an ApiError into its status and a normal return into 200, so refusals compare as
  // numbers; any other exception propagates and fails the test.
  int statusOf(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const ApiError& e) {
      return e.status();
    }
    return 200;
  }

  // Declared first, so it is destroyed last, after the service, repositories and database that use
  // files inside it.
  TempDir dir;
  Config config;
  Clock clock;
  std::unique_ptr<db::Database> db;
  db::Repositories repos;
  std::unique_ptr<Outbox> outbox;
  std::unique_ptr<AuthService> auth;
};

TEST_F(AuthTest, RefreshRotatesTheTokenAndAReplayWithinTheGraceGetsTheSameAnswer) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  const auto next = auth->refresh(s.refreshToken);
  EXPECT_NE(next.refreshToken, s.refreshToken);
  EXPECT_EQ(next.user.id, s.user.id);
  ASSERT_TRUE(auth->authenticate(next.accessToken));
  // The answer was lost (or another window raced this one): presenting the old token again is
  // answered with the pair already issued, which keeps working.
  clock.advance(config.refreshReuseGraceSeconds * 1000LL - 1);
  // Advancing to one millisecond before the grace ends keeps this replay inside it.
  const auto replayed = auth->refresh(s.refreshToken);
  EXPECT_EQ(replayed.refreshToken, next.refreshToken);
  EXPECT_TRUE(auth->authenticate(replayed.accessToken));
  EXPECT_TRUE(auth->authenticate(next.accessToken)) << "a replay revokes nothing";
  const auto third = auth->refresh(next.refreshToken);
  EXPECT_NE(third.refreshToken, next.refreshToken);
}

TEST_F(AuthTest, AReplayLaggingSeveralRotationsGetsTheTokenInUse) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  const auto second = auth->refresh(s.refreshToken);
  const auto third = auth->refresh(second.refreshToken);
  const auto fourth = auth->refresh(third.refreshToken);
  // Replays of any older token in the family, however many rotations behind, get the newest pair
  // instead of a new rotation.
  EXPECT_EQ(auth->refresh(s.refreshToken).refreshToken, fourth.refreshToken);
  EXPECT_EQ(auth->refresh(third.refreshToken).refreshToken, fourth.refreshToken);
  EXPECT_NO_THROW(auth->refresh(fourth.refreshToken));
}

TEST_F(AuthTest, AReplayWithinTheGraceOfARevokedOrForeignTokenIsRefused) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  const auto next = auth->refresh(s.refreshToken);
  auth->logout(next.refreshToken, std::nullopt);
  EXPECT_EQ(statusOf([&] { auth->refresh(s.refreshToken); }), 401) << "the session was signed out";

  // Rotated refresh tokens cannot be predicted without the server's key.
  const auto other = auth->login("a@example.com", "password-1");
  // A second service over the same repositories but with another key; its refresh succeeds and
  // rotates the other session's family.
  AuthService otherKey(*repos.users, *repos.sessions, clock, config, std::string(32, 'x'), *outbox);
  EXPECT_EQ(statusOf([&] { otherKey.refresh(other.refreshToken); }), 200);
  // That family was last rotated by the service with the other key, so this service refuses a
  // replay of its original token with 401.
  EXPECT_EQ(statusOf([&] { auth->refresh(other.refreshToken); }), 401)
      << "the successor minted with another key is not this family's token";
}

TEST_F(AuthTest, ReplayingARotatedTokenAfterTheGracePeriodRevokesTheWholeFamily) {
  const auto s = auth->login(auth->registerUser("a@example.com", "password-1", std::nullopt).user.email, "password-1");
  const auto second = auth->refresh(s.refreshToken);
  const auto third = auth->refresh(second.refreshToken);
  // One second past the grace turns the replay into reuse, which revokes the whole family.
  clock.advance((config.refreshReuseGraceSeconds + 1) * 1000LL);
  EXPECT_EQ(statusOf([&] { auth->refresh(s.refreshToken); }), 401);  // a stolen, already used token
  EXPECT_EQ(statusOf([&] { auth->refresh(third.refreshToken); }), 401) << "the family is revoked";
  EXPECT_FALSE(auth->authenticate(third.accessToken)) << "its access tokens die with it";
}

TEST_F(AuthTest, OtherSessionsOfTheUserSurviveAReuseInOneFamily) {
  const auto first = auth->registerUser("a@example.com", "password-1", std::nullopt);
  const auto other = auth->login("a@example.com", "password-1");
  auth->refresh(first.refreshToken);
  // This wait assumes the test config's grace is under a minute, so the next replay counts as
  // reuse rather than a retry.
  clock.advance(60'000);
  EXPECT_EQ(statusOf([&] { auth->refresh(first.refreshToken); }), 401);
  EXPECT_TRUE(auth->authenticate(other.accessToken));
  EXPECT_NO_THROW(auth->refresh(other.refreshToken));
}

TEST_F(AuthTest, ARefreshTokenPastItsLifetimeIsRefused) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  // The TTL in days is widened to 64 bits before the millisecond multiplication, and one extra
  // millisecond puts the token just past its lifetime.
  clock.advance(std::int64_t{config.refreshTokenTtlDays} * 86'400'000 + 1);
  EXPECT_EQ(statusOf([&] { auth->refresh(s.refreshToken); }), 401);
}

TEST_F(AuthTest, AccessTokensExpireWithTheClock) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  // Valid one second before the TTL; the next second brings the access token's age to exactly the
  // TTL, where authenticate fails.
  clock.advance((config.accessTokenTtlSeconds - 1) * 1000LL);
  EXPECT_TRUE(auth->authenticate(s.accessToken));
  clock.advance(1000);
  EXPECT_FALSE(auth->authenticate(s.accessToken));
}

TEST_F(AuthTest, LogoutEndsTheSessionForBothTokens) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  auth->logout(s.refreshToken, std::nullopt);
  EXPECT_FALSE(auth->authenticate(s.accessToken));
  EXPECT_EQ(statusOf([&] { auth->refresh(s.refreshToken); }), 401);
  // Signing out twice, or with a token nobody knows, is harmless.
  EXPECT_NO_THROW(auth->logout(s.refreshToken, std::nullopt));
  EXPECT_NO_THROW(auth->logout(std::string("unknown"), std::nullopt));
}

TEST_F(AuthTest, ExpiringAUsersTokensKeepsRefreshWorking) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  // Only access tokens are invalidated; the session and its refresh token survive and can mint a
  // working pair.
  auth->expireAccessTokens(s.user.id);
  EXPECT_FALSE(auth->authenticate(s.accessToken));
  const auto next = auth->refresh(s.refreshToken);
  EXPECT_TRUE(auth->authenticate(next.accessToken));
}

TEST_F(AuthTest, WrongPasswordAndUnknownAddressLookTheSame) {
  auth->registerUser("a@example.com", "password-1", std::nullopt);
  std::string wrongPassword, unknownUser;
  try {
    auth->login("a@example.com", "password-2");
  } catch (const ApiError& e) {
    EXPECT_EQ(e.status(), 401);
    wrongPassword = e.what();
  }
  try {
    auth->login("nobody@example.com", "password-1");
  } catch (const ApiError& e) {
    EXPECT_EQ(e.status(), 401);
    unknownUser = e.what();
  }
  EXPECT_EQ(wrongPassword, "Invalid email or password");
  EXPECT_EQ(unknownUser, wrongPassword);
  // Leading and trailing spaces and uppercase letters in the address still match the registered
  // account.
  EXPECT_NO_THROW(auth->login(" A@Example.com ", "password-1")) << "addresses are trimmed and case-blind";
}

TEST_F(AuthTest, RegistrationRules) {
  struct Case {
    const char* email;
    const char* password;
    int status;
  } cases[] = {
      {"new@example.com", "12345678", 200},  // exactly 8 characters is enough
      {"short@example.com", "1234567", 400},
      {"no-at-sign", "password-1", 400},
      {"two@@example.com", "password-1", 400},
      {"space in@example.com", "password-1", 400},
      {"NEW@example.com", "password-1", 409},  // taken, whatever the case
  };
  // Cases run in order: new@ is registered first, so NEW@ later hits the taken address and gets
  // 409.
  for (const auto& c : cases)
    EXPECT_EQ(statusOf([&] { auth->registerUser(c.email, c.password, std::nullopt); }), c.status) << c.email;
  // A name made only of spaces is stored as no name at all.
  const auto named = auth->registerUser("named@example.com", "password-1", std::string("   "));
  EXPECT_FALSE(named.user.name) << "a blank name is no name";
}

TEST_F(AuthTest, APasswordResetChangesThePasswordAndEndsEverySession) {
  const auto s = auth->registerUser("a@example.com", "password-1", std::nullopt);
  // An unknown address gets no mail and no error, so the call reveals nothing about which
  // addresses exist.
  auth->forgotPassword("nobody@example.com", "http://x");
  EXPECT_TRUE(outbox->messages().empty()) << "no mail for unknown addresses";
  auth->forgotPassword("a@example.com", "http://x");
  const auto mails = outbox->messages();
  ASSERT_EQ(mails.size(), 1u);
  const std::string body = mails[0]["body"];
  const auto at = body.find("token=");
  ASSERT_NE(at, std::string::npos);
  // The reset token runs from just after "token=" up to the next newline in the mail body.
  const std::string token = body.substr(at + 6, body.find('\n', at) - at - 6);

  // The short password is refused without using up the token, because the next call with the same
  // token succeeds.
  EXPECT_EQ(statusOf([&] { auth->resetPassword(token, "short"); }), 400);
  auth->resetPassword(token, "password-2");
  EXPECT_EQ(statusOf([&] { auth->resetPassword(token, "password-3"); }), 400) << "links work once";
  EXPECT_FALSE(auth->authenticate(s.accessToken));
  EXPECT_EQ(statusOf([&] { auth->login("a@example.com", "password-1"); }), 401);
  EXPECT_NO_THROW(auth->login("a@example.com", "password-2"));
}

// ---- the token format

TEST(JwtTest, CarriesSubjectEmailAndExpiryAndNothingTheClientRejects) {
  JwtCodec jwt(kKey);
  // The forged payload below gives the same values under sub, email, sid, gen, iat and exp.
  const std::string token = jwt.sign({"user-1", "a@example.com", "fam", 0, 100, 200});
  // The payload is the middle segment, between the first and the last dot.
  const auto payloadPart = token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1);
  const json payload = json::parse(*text::base64UrlDecode(payloadPart));
  EXPECT_EQ(payload["sub"], "user-1");
  EXPECT_EQ(payload["email"], "a@example.com");
  EXPECT_EQ(payload["exp"], 200);
  for (const char* claim : {"type", "app", "scope"}) EXPECT_FALSE(payload.contains(claim)) << claim;
  EXPECT_TRUE(jwt.verify(token, 199));
  // Expiry is exclusive: verifying at 199 passes, and at exactly 200 the token fails.
  EXPECT_FALSE(jwt.verify(token, 200));
}

TEST(JwtTest, RefusesForgedAndMalformedTokens) {
  JwtCodec jwt(kKey);
  const std::string good = jwt.sign({"user-1", "a@example.com", "fam", 0, 100, 200});
  const auto dot1 = good.find('.');
  const auto dot2 = good.rfind('.');
  const std::string header = good.substr(0, dot1);
  const std::string payload = good.substr(dot1 + 1, dot2 - dot1 - 1);
  const std::string forgedPayload = text::base64UrlEncode(
      R"({"sub":"admin","email":"a@example.com","sid":"fam","gen":0,"iat":100,"exp":200})");
  const std::string noneHeader = text::base64UrlEncode(R"({"alg":"none","typ":"JWT"})");
  const std::string otherKey = JwtCodec(std::string(32, 'x')).sign({"user-1", "a@example.com", "fam", 0, 100, 200});
  // Tried in turn: an empty string, one segment, no signature, a forged payload under the real
  // signature, alg none with an empty and with a real signature, a token signed with another key,
  // a trailing extra character and an extra segment.
  for (const std::string& bad : {
           std::string(),
           std::string("not-a-token"),
           header + "." + payload,
           header + "." + forgedPayload + good.substr(dot2),
           noneHeader + "." + payload + ".",
           noneHeader + "." + payload + good.substr(dot2),
           otherKey,
           good + "x",
           good + ".extra",
       })
    EXPECT_FALSE(jwt.verify(bad, 150)) << bad;
}

}  // namespace
}  // namespace vask::auth
