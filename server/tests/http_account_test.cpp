// Sessions and accounts end to end: the sign-in cycle with rotation and reuse detection, the
// profile, device tokens, and account deletion leaving nothing behind.
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/migrations.h"
#include "signin/dev_identity_provider.h"
#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// Table and column names come from db::userOwnedTables and are joined into the SQL text, while the
// user id is bound as a parameter.
std::int64_t rowsOwnedBy(App& app, const db::OwnedTable& t, const std::string& userId) {
  return app.database().read([&](db::Connection& c) {
    auto st = c.prepare("SELECT count(*) FROM " + t.table + " WHERE " + t.column + " = ?");
    st.bind(1, userId);
    st.step();
    return st.getInt(0);
  });
}

TEST(HttpAccountTest, RegisterLoginRefreshReuseAndLogout) {
  TestServer server;
  // Registration answers 201 and keeps the address as typed, capitals included.
  const Reply reg = server.post("/auth/register", {{"email", "Ann@Example.com"}, {"password", "password-1"}, {"name", "Ann"}});
  ASSERT_EQ(reg.status, 201) << reg.body;
  const json user = reg.parsed()["user"];
  EXPECT_EQ(user["email"], "Ann@Example.com");
  EXPECT_EQ(user["name"], "Ann");
  EXPECT_EQ(user["role"], "USER");
  // 36 characters is the length of a UUID in its hyphenated text form.
  EXPECT_EQ(user["id"].get<std::string>().size(), 36u);
  EXPECT_TRUE(user["createdAt"].get<std::string>().ends_with("Z"));

  // Signing in with the lower-case address succeeds, so the address lookup ignores case.
  const Reply login = server.post("/auth/login", {{"email", "ann@example.com"}, {"password", "password-1"}});
  ASSERT_EQ(login.status, 200) << login.body;
  const std::string access1 = login.parsed()["accessToken"];
  const std::string refresh1 = login.parsed()["refreshToken"];
  const Reply me = server.get("/auth/me", access1);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.parsed()["id"], user["id"]);

  // Each refresh returns a new refresh token; this test then refreshes with the token it just
  // received.
  const Reply r2 = server.post("/auth/refresh", {{"refreshToken", refresh1}});
  ASSERT_EQ(r2.status, 200) << r2.body;
  EXPECT_EQ(r2.parsed()["user"]["id"], user["id"]);
  const std::string refresh2 = r2.parsed()["refreshToken"];
  const Reply r3 = server.post("/auth/refresh", {{"refreshToken", refresh2}});
  ASSERT_EQ(r3.status, 200);
  const std::string access3 = r3.parsed()["accessToken"];
  const std::string refresh3 = r3.parsed()["refreshToken"];

  // A window that raced with this one presents the old token right away: it gets the token in
  // use, and nothing is revoked.
  const Reply raced = server.post("/auth/refresh", {{"refreshToken", refresh2}});
  ASSERT_EQ(raced.status, 200) << raced.body;
  EXPECT_EQ(raced.parsed()["refreshToken"], refresh3);
  EXPECT_EQ(server.get("/auth/me", access3).status, 200);

  // Later, the same replay is a stolen token: the whole family goes.
  server.app().clock().advance(60'000);
  // The 60000 ms advance on the app clock moves past the window in which a repeat counted as a
  // race, so replaying refresh1 now fails and also revokes the access token and the newest refresh
  // token.
  EXPECT_EQ(server.post("/auth/refresh", {{"refreshToken", refresh1}}).status, 401);
  EXPECT_EQ(server.get("/auth/me", access3).status, 401);
  EXPECT_EQ(server.post("/auth/refresh", {{"refreshToken", refresh3}}).status, 401);

  // A fresh sign-in is unaffected; logout ends it for both tokens.
  const Reply again = server.post("/auth/login", {{"email", "ann@example.com"}, {"password", "password-1"}});
  const std::string access4 = again.parsed()["accessToken"];
  const std::string refresh4 = again.parsed()["refreshToken"];
  // Logout takes the refresh token in the body and the access token as the bearer, and both are
  // rejected afterwards.
  EXPECT_EQ(server.post("/auth/logout", {{"refreshToken", refresh4}}, access4).status, 200);
  EXPECT_EQ(server.get("/auth/me", access4).status, 401);
  EXPECT_EQ(server.post("/auth/refresh", {{"refreshToken", refresh4}}).status, 401);
}

TEST(HttpAccountTest, AddingAnEmailConflictsOnlyWithOtherAccounts) {
  TestServer server;
  const std::string a = server.signUp("a@example.com")["accessToken"];
  server.signUp("b@example.com");
  const Reply taken = server.post("/auth/email", {{"email", "B@example.com"}}, a);
  EXPECT_EQ(taken.status, 409);
  // Surrounding spaces are trimmed before the address is stored.
  const Reply changed = server.post("/auth/email", {{"email", " new@example.com "}}, a);
  ASSERT_EQ(changed.status, 200) << changed.body;
  EXPECT_EQ(changed.parsed()["email"], "new@example.com");
  EXPECT_EQ(server.get("/auth/me", a).parsed()["email"], "new@example.com");
  // The password given at sign-up still signs in under the new address.
  EXPECT_EQ(server.post("/auth/login", {{"email", "new@example.com"}, {"password", "correct-horse"}}).status, 200);
}

TEST(HttpAccountTest, ADeviceTokenMovesToTheLastUserAndOnlyItsOwnerRemovesIt) {
  TestServer server;
  const std::string a = server.signUp("a@example.com")["accessToken"];
  const std::string b = server.signUp("b@example.com")["accessToken"];
  const json token = {{"token", "push-token-1"}, {"platform", "desktop_web"}};
  EXPECT_EQ(server.post("/users/me/device-tokens", token, a).status, 200);
  EXPECT_EQ(server.post("/users/me/device-tokens", token, b).status, 200);
  const auto owners = server.app().database().read([](db::Connection& c) {
    auto st = c.prepare("SELECT count(*), min(user_id) FROM device_tokens");
    st.step();
    return std::make_pair(st.getInt(0), st.getText(1));
  });
  // Registering the same push token for b moved it rather than duplicating it, leaving a single
  // row, so min(user_id) is simply that row's owner.
  EXPECT_EQ(owners.first, 1);
  const std::string bId = server.get("/auth/me", b).parsed()["id"];
  EXPECT_EQ(owners.second, bId);

  // Another user's token is "not found", never "forbidden", and stays where it is.
  EXPECT_EQ(server.del("/users/me/device-tokens", {{"token", "push-token-1"}}, a).status, 404);
  EXPECT_EQ(server.del("/users/me/device-tokens", {{"token", "push-token-1"}}, b).status, 204);
  // The first delete removed the row, so repeating it finds nothing.
  EXPECT_EQ(server.del("/users/me/device-tokens", {{"token", "push-token-1"}}, b).status, 404);
  // A token that is not a string is rejected as a bad request before any lookup.
  EXPECT_EQ(server.del("/users/me/device-tokens", {{"token", 7}}, b).status, 400);
}

TEST(HttpAccountTest, DeletingTheAccountLeavesNoRowInAnyUserOwnedTable) {
  TestServer server;
  const json session = server.signUp("gone@example.com");
  const std::string token = session["accessToken"];
  const std::string id = session["user"]["id"];
  const json keep = server.signUp("stays@example.com");
  // Adds an announcement so that the dismiss call below has one to dismiss.
  server.app().database().write([](db::Connection& c) {
    c.exec("INSERT INTO announcements(id, title) VALUES ('welcome', 'Welcome')");
  });

  // Touch every endpoint that writes rows for the user.
  for (const std::string& t : {token, keep["accessToken"].get<std::string>()}) {
    // Both users send the same Idempotency-Key, and each still gets a 200, so the key does not
    // clash across users.
    httplib::Headers h = {{"Idempotency-Key", "key-1"}};
    // The last eight characters of each access token make values that differ per user.
    ASSERT_EQ(server.post("/users/me/device-tokens", {{"token", "push-" + t.substr(t.size() - 8)}}, t, h).status, 200);
    ASSERT_EQ(server.post("/analytics/event", {{"events", {{{"eventId", "e-" + t.substr(t.size() - 8)}, {"event", "app_open"}}}}}, t).status, 202);
    ASSERT_EQ(server.post("/analytics/opt-out", {{"optedOut", false}}, t).status, 200);
    ASSERT_EQ(server.post("/sessions/ping", {{"deviceId", "dev-" + t.substr(t.size() - 8)}, {"app", "vask_terminal"}}, t).status, 200);
    ASSERT_EQ(server.post("/attribution/claim", {{"fingerprint", {{"os", "macos"}}}}, t).status, 200);
    ASSERT_EQ(server.post("/analytics/app-instance", {{"appInstanceId", "inst"}, {"platform", "macos"}}, t).status, 200);
    ASSERT_EQ(server.post("/app/announcement/welcome/dismiss", json::object(), t).status, 200);
    // The chat settings call goes to the test route without a token and sets the piece delay to
    // zero before the stream request.
    ASSERT_EQ(server.post("/__test/chat/settings", {{"pieceDelayMs", 0}}).status, 200);
    ASSERT_EQ(server.post("/chat/stream", {{"messages", {{{"role", "user"}, {"content", "hello"}}}}}, t).status, 200);
    ASSERT_EQ(server.post("/asset-notes", {{"symbol", "AAPL"}, {"content", "levels"}}, t).status, 201);
  }
  // A Google identity with the same verified address links to each account, once its owner
  // confirmed the address.
  for (const char* email : {"gone@example.com", "stays@example.com"}) {
    ASSERT_TRUE(server.confirmEmail(email)) << email;
    const std::int64_t now = server.app().clock().nowSeconds();
    const std::string idToken = server.app().devIdentityProvider()->sign(
        {{"iss", server.app().devIdentityProvider()->issuer("google")}, {"aud", server.app().config().googleClientId},
         {"sub", std::string("google-") + email}, {"email", email}, {"email_verified", true}, {"iat", now},
         {"exp", now + 600}});
    ASSERT_EQ(server.post("/auth/google", {{"idToken", idToken}}).status, 200);
  }
  // These calls write rows that the loop above does not, so that every user-owned table gets a row
  // for the user.
  server.post("/auth/forgot-password", {{"email", "gone@example.com"}});
  server.post("/auth/forgot-password", {{"email", "stays@example.com"}});
  server.post("/auth/refresh", {{"refreshToken", session["refreshToken"]}});

  App& app = server.app();
  // This precondition makes the zero counts after deletion meaningful: a table the user never
  // wrote to would pass trivially.
  for (const auto& t : db::userOwnedTables())
    ASSERT_GT(rowsOwnedBy(app, t, id), 0) << t.table << " was not exercised";

  const Reply del = server.del("/users/me", nullptr, token);
  ASSERT_EQ(del.status, 204) << del.body;
  for (const auto& t : db::userOwnedTables()) {
    EXPECT_EQ(rowsOwnedBy(app, t, id), 0) << t.table;
    // Deletion is scoped by owner: the other user keeps rows in every table.
    EXPECT_GT(rowsOwnedBy(app, t, keep["user"]["id"]), 0) << t.table << " lost another user's rows";
  }
  EXPECT_FALSE(app.repos().users->findById(id));
  EXPECT_EQ(server.get("/auth/me", token).status, 401);
  EXPECT_EQ(server.post("/auth/refresh", {{"refreshToken", session["refreshToken"]}}).status, 401);
  EXPECT_EQ(server.post("/auth/login", {{"email", "gone@example.com"}, {"password", "correct-horse"}}).status, 401);
  // The address is free again.
  EXPECT_EQ(server.post("/auth/register", {{"email", "gone@example.com"}, {"password", "password-2"}}).status, 201);
}

TEST(HttpAccountTest, TheTermsPageIsAPublicHtmlPage) {
  TestServer server;
  const Reply r = server.get("/legal/terms");
  EXPECT_EQ(r.status, 200);
  // The Content-Type may carry a charset, so only the media type is searched for.
  EXPECT_NE(r.header("Content-Type").find("text/html"), std::string::npos);
  EXPECT_NE(r.body.find("Terms of use"), std::string::npos);
}

TEST(HttpAccountTest, ForgotPasswordAlwaysSucceedsAndWritesTheLinkOnlyToTheOutbox) {
  TestServer server;
  server.signUp("a@example.com");
  // A known address, an unknown one and a malformed one all get 200, and no response body contains
  // a token.
  for (const char* email : {"a@example.com", "nobody@example.com", "not-an-address"}) {
    const Reply r = server.post("/auth/forgot-password", {{"email", email}});
    EXPECT_EQ(r.status, 200) << email;
    EXPECT_EQ(r.body.find("token"), std::string::npos);
  }
  std::vector<json> mails;  // registration also sent a confirmation link
  for (auto& m : server.app().outbox().messages())
    if (m["subject"] == "Reset your Vask Terminal password") mails.push_back(m);
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["to"], "a@example.com");
  const std::string body = mails[0]["body"];
  const std::string link = body.substr(body.find("http://"), body.find('\n', body.find("http://")) - body.find("http://"));
  // rfind with a start of 0 returns 0 only when the link begins with the prefix, so the link must
  // point at this server's own port.
  EXPECT_EQ(link.rfind("http://127.0.0.1:" + std::to_string(server.port()) + "/auth/reset-password?token=", 0), 0u) << link;

  const std::string token = link.substr(link.find("token=") + 6);
  // The GET only serves the page; the first POST uses the token and the second is refused as
  // already used.
  EXPECT_EQ(server.get("/auth/reset-password?token=" + token).status, 200);
  EXPECT_EQ(server.post("/auth/reset-password", {{"token", token}, {"password", "brand-new-password"}}).status, 200);
  EXPECT_EQ(server.post("/auth/reset-password", {{"token", token}, {"password", "another-password"}}).status, 400);
  EXPECT_EQ(server.post("/auth/login", {{"email", "a@example.com"}, {"password", "brand-new-password"}}).status, 200);
  // The outbox holds live links, so its file must grant no permission to group or others.
  EXPECT_EQ(std::filesystem::status(server.app().outbox().file()).permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST(HttpAccountTest, ForgotPasswordAnswersTheSameForKnownAndUnknownAddressesWhenTheDiskIsFull) {
  TestServer server;
  server.signUp("a@example.com");
  // Every write to the outbox now fails with "no space left on device".
  const auto outbox = server.app().outbox().file();
  std::filesystem::remove(outbox);
  std::filesystem::create_symlink("/dev/full", outbox);
  const Reply known = server.post("/auth/forgot-password", {{"email", "a@example.com"}});
  const Reply unknown = server.post("/auth/forgot-password", {{"email", "nobody@example.com"}});
  EXPECT_EQ(known.status, 200) << known.body;
  EXPECT_EQ(known.status, unknown.status);
  // Equal status and body mean the response does not reveal whether an account exists, even when
  // the mail cannot be written.
  EXPECT_EQ(known.body, unknown.body);
}

}  // namespace
}  // namespace vask
