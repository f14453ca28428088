// When a provider identity may join an existing account: only when that account's owner proved the
// address through the link sent to it. Registering someone else's address (or switching to it)
// must never hand their later provider sign-in to whoever typed it.
#include <gtest/gtest.h>

#include "signin_test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

std::string googleToken(TestServer& server, const std::string& email, const std::string& subject) {
  return testing::idToken(server, "google", {{"email", email}, {"sub", subject}});
}

std::size_t linksSentTo(TestServer& server, const std::string& email) {
  std::size_t n = 0;
  for (const auto& m : server.app().outbox().messages())
    if (m.value("to", "") == email && m.value("body", "").find("/auth/verify-email?token=") != std::string::npos) ++n;
  return n;
}

TEST(HttpAccountLinkingTest, AnAddressRegisteredBySomeoneElseDoesNotCaptureTheOwnersProviderSignIn) {
  TestServer server;
  const json squatter = server.signUp("victim@example.com", "attacker-password");
  EXPECT_EQ(linksSentTo(server, "victim@example.com"), 1u) << "registration sends a confirmation link";

  const Reply r = server.post("/auth/google", {{"idToken", googleToken(server, "victim@example.com", "victim-sub")}});
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(r.parsed()["code"], "account_link_required");
  EXPECT_EQ(server.get("/__test/user-rows?email=victim@example.com").parsed()["rows"]["user_identities"], 0);

  // Only the owner of the mailbox can use the link; once they do, Google joins that account (and
  // the reset link, sent to the same mailbox, lets them replace the password).
  ASSERT_TRUE(server.confirmEmail("victim@example.com"));
  const Reply joined = server.post("/auth/google", {{"idToken", googleToken(server, "victim@example.com", "victim-sub")}});
  ASSERT_EQ(joined.status, 200) << joined.body;
  EXPECT_EQ(joined.parsed()["isNewUser"], false);
  EXPECT_EQ(joined.parsed()["user"]["id"], squatter["user"]["id"]);
}

TEST(HttpAccountLinkingTest, ChangingTheAddressMakesItUnconfirmedUntilItsOwnLinkIsUsed) {
  TestServer server;
  // An Apple account with a hidden address switches to someone else's.
  const Reply apple = server.post(
      "/auth/apple", {{"identityToken", testing::idToken(server, "apple", {{"email", nullptr}, {"sub", "a-1"}})}});
  ASSERT_EQ(apple.status, 200) << apple.body;
  const std::string access = apple.parsed()["accessToken"];
  ASSERT_EQ(server.post("/auth/email", {{"email", "victim@example.com"}}, access).status, 200);
  EXPECT_EQ(linksSentTo(server, "victim@example.com"), 1u);

  const Reply google = server.post("/auth/google", {{"idToken", googleToken(server, "victim@example.com", "g-1")}});
  EXPECT_EQ(google.status, 409);
  EXPECT_EQ(google.parsed()["code"], "account_link_required");

  // A link sent to an earlier address confirms nothing once the account moved on.
  ASSERT_EQ(server.post("/auth/email", {{"email", "mine@example.com"}}, access).status, 200);
  std::string staleToken;
  for (const auto& m : server.app().outbox().messages())
    if (m.value("to", "") == "victim@example.com") {
      const std::string body = m["body"];
      const auto at = body.find("token=") + 6;
      staleToken = body.substr(at, body.find('\n', at) - at);
    }
  ASSERT_FALSE(staleToken.empty());
  EXPECT_EQ(server.post("/auth/verify-email", {{"token", staleToken}}).status, 400);
  EXPECT_TRUE(server.confirmEmail("mine@example.com"));
  EXPECT_EQ(server.post("/auth/verify-email", {{"token", staleToken}}).status, 400) << "links are single-use";
}

TEST(HttpAccountLinkingTest, AnAddressTheProviderVouchedForAtCreationJoinsOtherProviders) {
  TestServer server;
  const Reply google = server.post("/auth/google", {{"idToken", googleToken(server, "pat@example.com", "g-pat")}});
  ASSERT_EQ(google.status, 200) << google.body;
  const Reply apple = server.post(
      "/auth/apple", {{"identityToken", testing::idToken(server, "apple", {{"email", "pat@example.com"}, {"sub", "a-pat"}})}});
  ASSERT_EQ(apple.status, 200) << apple.body;
  EXPECT_EQ(apple.parsed()["user"]["id"], google.parsed()["user"]["id"]);
  EXPECT_EQ(apple.parsed()["isNewUser"], false);
}

TEST(HttpAccountLinkingTest, ConfirmationLinksAreCheckedAndCanBeSentAgain) {
  TestServer server;
  const json s = server.signUp("ann@example.com");
  EXPECT_EQ(server.get("/auth/verify-email?token=abc").status, 200) << "the page only posts the token back";
  for (const json& bad : {json("not-a-token"), json("")})
    EXPECT_EQ(server.post("/auth/verify-email", {{"token", bad}}).status, 400) << bad;
  const Reply resent = server.post("/auth/verify-email/resend", json::object(), s["accessToken"]);
  ASSERT_EQ(resent.status, 200) << resent.body;
  EXPECT_EQ(resent.parsed()["emailVerified"], false);
  EXPECT_EQ(linksSentTo(server, "ann@example.com"), 2u);
  ASSERT_TRUE(server.confirmEmail("ann@example.com"));
  EXPECT_EQ(server.post("/auth/verify-email/resend", json::object(), s["accessToken"]).parsed()["emailVerified"], true);
  EXPECT_EQ(linksSentTo(server, "ann@example.com"), 2u) << "nothing more to confirm";
  EXPECT_EQ(server.post("/auth/verify-email/resend", json::object()).status, 401);
}

}  // namespace
}  // namespace vask
