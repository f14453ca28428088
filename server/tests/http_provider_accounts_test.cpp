// Sign-in with an ID token the app obtained itself (POST /auth/apple, /auth/google), the accounts
// identities sign in as, what deleting such an account removes, and the sign-in test hooks.
#include <gtest/gtest.h>

#include <regex>

#include "auth/jwt.h"
#include "signin_test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// Gives each provider its sign-in path, the JSON field that carries the token, and the exact
// message every bad token must produce.
struct TokenRoute {
  std::string provider;
  std::string path;
  std::string field;
  std::string invalidMessage;
};
const std::vector<TokenRoute> kTokenRoutes = {
    {"apple", "/auth/apple", "identityToken", "Invalid Apple identity token"},
    {"google", "/auth/google", "idToken", "Invalid Google identity token"},
};

class TokenSignInTest : public ::testing::TestWithParam<TokenRoute> {};
// The name generator makes each instance end in the provider name, so a failure shows which route
// broke.
INSTANTIATE_TEST_SUITE_P(Providers, TokenSignInTest, ::testing::ValuesIn(kTokenRoutes),
                         [](const auto& info) { return info.param.provider; });

TEST_P(TokenSignInTest, AGoodTokenSignsInAndEveryBadOneIs401) {
  const TokenRoute& r = GetParam();
  TestServer server;
  const std::string token = testing::idToken(server, r.provider, {{"name", "Token Person"}});
  const Reply first = server.post(r.path, {{r.field, token}, {"authorizationCode", "c"}});
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.parsed()["isNewUser"], true);
  EXPECT_EQ(first.parsed()["user"]["email"], "token@example.com");
  EXPECT_EQ(first.parsed()["user"]["name"], "Token Person");
  EXPECT_EQ(server.get("/auth/me", first.parsed()["accessToken"]).status, 200);
  // The same token posted again is a replay, refused; a new token of the same person signs in.
  const Reply replay = server.post(r.path, {{r.field, token}});
  EXPECT_EQ(replay.status, 401);
  EXPECT_EQ(replay.parsed()["code"], "identity_token_used");
  const Reply second = server.post(r.path, {{r.field, testing::idToken(server, r.provider, {{"name", "Token Person"}})}});
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_EQ(second.parsed()["isNewUser"], false);
  EXPECT_EQ(second.parsed()["user"]["id"], first.parsed()["user"]["id"]);

  const std::int64_t now = server.app().clock().nowSeconds();
  const std::string otherProvider = r.provider == "apple" ? "google" : "apple";
  std::string tampered = token;
  // Swaps one character three places from the end, A for B or otherwise to A, so the signature no
  // longer matches the content.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  // Each label names what is wrong with the token. A null value stands for a missing claim. Every
  // case must give 401 with the provider's single message.
  const std::vector<std::pair<const char*, json>> bad = {
      {"expired", testing::idToken(server, r.provider, {{"exp", now - 1}})},
      {"wrong audience", testing::idToken(server, r.provider, {{"aud", "com.other.app"}})},
      {"wrong issuer", testing::idToken(server, r.provider, {{"iss", "https://evil.example"}})},
      {"other provider's token", testing::idToken(server, otherProvider, {})},
      {"no subject", testing::idToken(server, r.provider, {{"sub", nullptr}})},
      {"no expiry", testing::idToken(server, r.provider, {{"exp", nullptr}})},
      {"bad signature", tampered},
      {"signed with another key", auth::signHs256(std::string(32, 'k'), {{"iss", "x"}})},
      {"not a token", "not.a.token"},
      {"empty", ""},
      {"not text", 42},
      {"too long", std::string(9000, 'a')},
  };
  for (const auto& [label, value] : bad) {
    const Reply reply = server.post(r.path, {{r.field, value}});
    EXPECT_EQ(reply.status, 401) << label;
    EXPECT_EQ(reply.parsed()["message"], r.invalidMessage) << label;
  }
  // A body without the field is 401. Unparsable JSON is 400, rejected before any token check.
  EXPECT_EQ(server.post(r.path, json::object()).status, 401);
  EXPECT_EQ(server.request("POST", r.path, "{oops").status, 400);
}

TEST(HttpProviderAccountsTest, TheNativeAppleBodyNeverChoosesTheAccount) {
  TestServer server;
  const json victim = server.signUp("victim@example.com");
  // A token without an address, and a body that claims the victim's: a new account, not theirs.
  const std::string token = testing::idToken(server, "apple", {{"email", nullptr}, {"email_verified", false}});
  const Reply r = server.post("/auth/apple", {{"identityToken", token},
                                              {"authorizationCode", "code"},
                                              {"email", "victim@example.com"},
                                              {"fullName", {{"givenName", "Mal"}, {"familyName", "Lory"}}}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_NE(r.parsed()["user"]["id"], victim["user"]["id"]);
  EXPECT_NE(r.parsed()["user"]["email"].get<std::string>().find("@privaterelay.invalid"), std::string::npos);
  EXPECT_EQ(r.parsed()["user"]["name"], "Mal Lory");

  // An unverified address that belongs to someone else is refused rather than linked or copied.
  const std::string unverified = testing::idToken(server, "google", {{"email", "victim@example.com"}, {"email_verified", false}, {"sub", "s-2"}});
  EXPECT_EQ(server.post("/auth/google", {{"idToken", unverified}}).status, 409);
  EXPECT_EQ(server.get("/__test/user-rows?email=victim@example.com").parsed()["rows"]["user_identities"], 0);
}

TEST(HttpProviderAccountsTest, AProviderAccountHasNoPasswordUntilItIsReset) {
  TestServer server;
  const std::string token = testing::idToken(server, "google", {{"email", "nopass@example.com"}});
  ASSERT_EQ(server.post("/auth/google", {{"idToken", token}}).status, 200);
  // A provider-made account refuses any password with the generic message.
  const Reply login = server.post("/auth/login", {{"email", "nopass@example.com"}, {"password", "anything-at-all"}});
  EXPECT_EQ(login.status, 401);
  EXPECT_EQ(login.parsed()["message"], "Invalid email or password");

  ASSERT_EQ(server.post("/auth/forgot-password", {{"email", "nopass@example.com"}}).status, 200);
  const auto mails = server.app().outbox().messages();
  ASSERT_EQ(mails.size(), 1u);
  const std::string body = mails[0]["body"];
  // Takes the reset token from the mailed body: the text after token= up to the next newline.
  const auto at = body.find("token=") + 6;
  const std::string resetToken = body.substr(at, body.find('\n', at) - at);
  ASSERT_EQ(server.post("/auth/reset-password", {{"token", resetToken}, {"password", "now-a-password"}}).status, 200);
  EXPECT_EQ(server.post("/auth/login", {{"email", "nopass@example.com"}, {"password", "now-a-password"}}).status, 200);
  // Google still signs in to the same account.
  const std::string later = testing::idToken(server, "google", {{"email", "nopass@example.com"}});
  // After the reset, Google sign-in still reaches the same account.
  EXPECT_EQ(server.post("/auth/google", {{"idToken", later}}).parsed()["isNewUser"], false);
}

TEST(HttpProviderAccountsTest, DeletingTheAccountRemovesItsIdentitiesAndTheNextSignInStartsOver) {
  TestServer server;
  const std::string token = testing::idToken(server, "apple", {{"email", nullptr}, {"sub", "apple-sub"}});
  const Reply first = server.post("/auth/apple", {{"identityToken", token}});
  ASSERT_EQ(first.status, 200);
  const std::string userId = first.parsed()["user"]["id"];
  const std::string access = first.parsed()["accessToken"];
  json rows = server.get("/__test/user-rows?userId=" + userId).parsed();
  EXPECT_EQ(rows["userId"], userId);
  EXPECT_EQ(rows["rows"]["users"], 1);
  EXPECT_EQ(rows["rows"]["user_identities"], 1);

  ASSERT_EQ(server.del("/users/me", nullptr, access).status, 204);
  rows = server.get("/__test/user-rows?userId=" + userId).parsed();
  // After deletion, every table counted by user-rows holds 0 rows for that id. The same Apple
  // subject then creates a brand-new user with a different id.
  for (const auto& [table, count] : rows["rows"].items()) EXPECT_EQ(count, 0) << table;
  const Reply again = server.post(
      "/auth/apple", {{"identityToken", testing::idToken(server, "apple", {{"email", nullptr}, {"sub", "apple-sub"}})}});
  EXPECT_EQ(again.parsed()["isNewUser"], true);
  EXPECT_NE(again.parsed()["user"]["id"], userId);
}

TEST(HttpProviderAccountsTest, TheSessionsHookMakesAccountsOfEachKind) {
  TestServer server;
  const json existing = server.signUp("known@example.com");
  struct Case {
    const char* label;
    json body;
    std::string emailPattern;
  };
  // Four cases. An existing email in upper case reaches the same account; a new email creates a
  // named account. placeholderEmail gives an Apple-style relay address with 16 hex digits, and an
  // empty body gives a generated address with 12 hex digits. Each session's access and refresh
  // tokens must work.
  const std::vector<Case> cases = {
      {"existing account", {{"email", "KNOWN@example.com"}}, "known@example.com"},
      {"new account", {{"email", "fresh@example.com"}, {"name", "Fresh"}}, "fresh@example.com"},
      {"placeholder", {{"placeholderEmail", true}}, R"(apple-[0-9a-f]{16}@privaterelay\.invalid)"},
      {"anyone", json::object(), R"(user-[0-9a-f]{12}@example\.com)"},
  };
  for (const auto& c : cases) {
    const Reply r = server.post("/__test/sessions", c.body);
    ASSERT_EQ(r.status, 200) << c.label << r.body;
    const json s = r.parsed();
    EXPECT_TRUE(std::regex_match(s["user"]["email"].get<std::string>(), std::regex(c.emailPattern))) << c.label;
    EXPECT_EQ(server.get("/auth/me", s["accessToken"]).status, 200) << c.label;
    EXPECT_EQ(server.post("/auth/refresh", {{"refreshToken", s["refreshToken"]}}).status, 200) << c.label;
  }
  // Calling again with a known or fresh email returns the same account, keeping its id and stored
  // name.
  EXPECT_EQ(server.post("/__test/sessions", {{"email", "known@example.com"}}).parsed()["user"]["id"],
            existing["user"]["id"]);
  EXPECT_EQ(server.post("/__test/sessions", {{"email", "fresh@example.com"}}).parsed()["user"]["name"], "Fresh");
  // An account made here has no password.
  EXPECT_EQ(server.post("/auth/login", {{"email", "fresh@example.com"}, {"password", "whatever-1"}}).status, 401);
  // placeholderEmail must be a boolean, and email must look like an address; anything else is 400.
  EXPECT_EQ(server.post("/__test/sessions", {{"placeholderEmail", "yes"}}).status, 400);
  EXPECT_EQ(server.post("/__test/sessions", {{"email", "not an address"}}).status, 400);

  // An unknown email gives a null userId and zero counts. Asking with neither email nor userId is
  // 400.
  const json unknown = server.get("/__test/user-rows?email=nobody@example.com").parsed();
  EXPECT_TRUE(unknown["userId"].is_null());
  EXPECT_EQ(unknown["rows"]["users"], 0);
  EXPECT_EQ(server.get("/__test/user-rows").status, 400);
}

}  // namespace
}  // namespace vask
