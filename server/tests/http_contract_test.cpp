// The habits every route shares, checked against a real server: JSON errors, body limits,
// wrong methods, CORS, and the rule that 401 means "your access token is not good" and nothing else.
#include <gtest/gtest.h>

#include <mutex>

#include "log.h"
#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// Counts a reply as a JSON error only if its body parses to an object whose "message" is a
// non-empty string; a bare string, an array or an empty message all fail.
bool isJsonError(const Reply& r) {
  const json body = r.parsed();
  return body.is_object() && body.contains("message") && body["message"].is_string() &&
         !body["message"].get<std::string>().empty();
}

// Each case sends a valid bearer token, so every failure below has to come from the route, method,
// body or path and never from authentication.
TEST(HttpContractTest, BadRequestsGetAStatusAndAJsonMessage) {
  TestServer server;
  // signUp returns the session JSON; only its access token is kept here.
  const std::string token = server.signUp("a@example.com")["accessToken"];
  struct Case {
    const char* what;
    std::string method, path, body;
    int status;
  } cases[] = {
      {"unknown route", "GET", "/no/such/route", "", 404},
      {"unknown route, POST", "POST", "/no/such/route", "{}", 404},
      {"wrong method", "PUT", "/auth/me", "", 405},
      {"malformed JSON", "POST", "/auth/login", "{\"email\": ", 400},
      {"truncated JSON", "POST", "/auth/login", "{\"email\":\"a@example.com\",\"password\":\"abc", 400},
      {"not an object", "POST", "/auth/login", "[1,2,3]", 400},
      {"empty body", "POST", "/auth/login", "", 400},
      {"wrong type", "POST", "/auth/login", R"({"email":42,"password":"x"})", 400},
      {"missing field", "POST", "/auth/register", R"({"email":"b@example.com"})", 400},
      {"invalid UTF-8 body", "POST", "/auth/login", "{\"email\":\"\xff\xfe@example.com\",\"password\":\"x\"}", 400},
      {"deep nesting", "POST", "/analytics/event", std::string(100000, '[') + std::string(100000, ']'), 400},
      {"number out of range", "POST", "/analytics/event", R"({"event":"x","metadata":{"n":1e999}})", 400},
      {"bad percent-encoding", "GET", "/stocks/quote/%zz", "", 400},
      {"invalid UTF-8 in path", "GET", "/stocks/quote/%ff%fe", "", 400},
      {"oversized body", "POST", "/auth/login", std::string(2 << 20, ' '), 413},
  };
  // Status, JSON message and JSON Content-Type are checked for every case, so a route that answers
  // the right status with a plain-text body still fails.
  for (const auto& c : cases) {
    // The oversized case is 2 << 20 = 2,097,152 spaces, past the body limit that the expected 413
    // implies, and the deep-nesting case is 100,000 opening brackets followed by 100,000 closing
    // ones.
    const Reply r = server.request(c.method, c.path, c.body, testing::bearer(token));
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    EXPECT_TRUE(isJsonError(r)) << c.what << ": " << r.body;
    EXPECT_NE(r.header("Content-Type").find("application/json"), std::string::npos) << c.what;
  }
  // A minimal valid event is accepted with 202 without a token, so the 400s for this route come
  // from the body and not from the route refusing everything.
  EXPECT_EQ(server.post("/analytics/event", json::parse(R"({"event":"x"})")).status, 202);
  // Sent without a token, which this route does not need; the exact message is pinned, not only
  // the status.
  const Reply hugeNumber = server.request("POST", "/analytics/event", R"({"event":"x","metadata":{"n":1e999}})");
  EXPECT_EQ(hugeNumber.parsed()["message"], "Request body holds a number that is out of range");
  const Reply wrongMethod = server.request("PUT", "/auth/me", "", testing::bearer(token));
  // The 405 names the methods the route does accept.
  EXPECT_EQ(wrongMethod.header("Allow"), "GET, HEAD, OPTIONS");
  // None of that touched the account.
  EXPECT_EQ(server.get("/auth/me", token).status, 200);
}

// A 401 must mean only a missing or bad access token, so clients can treat it as the sign to
// refresh or sign in again.
TEST(HttpContractTest, OnlyAMissingOrBadAccessTokenAnswers401) {
  TestServer server;
  const json session = server.signUp("a@example.com");
  const std::string token = session["accessToken"];
  // The second account exists so that changing the first account's address to it answers 409
  // further down.
  server.signUp("b@example.com");

  // The Authorization header is added only when the bearer string is non-empty, so the empty
  // candidate below tests a request with no header at all.
  const auto expectStatus = [&](const std::string& method, const std::string& path, const std::string& body,
                                const std::string& bearer, int status, const char* what) {
    httplib::Headers headers;
    if (!bearer.empty()) headers.emplace("Authorization", bearer);
    const Reply r = server.request(method, path, body, headers);
    EXPECT_EQ(r.status, status) << what << ": " << method << " " << path << " " << r.body;
  };

  // Every kind of bad credential on protected routes: 401.
  for (const std::string& bad : {std::string(""), std::string("Bearer"), std::string("Basic abc"),
                                 std::string("Bearer not.a.jwt"), "Bearer " + token + "x"}) {
    // The candidates are no header, the scheme with no token, a non-Bearer scheme, a string that
    // is not a JWT, and a real token with one extra character, each tried on a GET, a POST and a
    // DELETE route.
    expectStatus("GET", "/auth/me", "", bad, 401, "bad credential");
    expectStatus("POST", "/auth/email", R"({"email":"c@example.com"})", bad, 401, "bad credential");
    expectStatus("DELETE", "/users/me", "", bad, 401, "bad credential");
  }

  // Failures that have nothing to do with the token are never 401.
  const std::string ok = "Bearer " + token;
  // Even with a good token, a conflict, a bad address, a malformed body and unknown ids keep their
  // own statuses.
  expectStatus("POST", "/auth/email", R"({"email":"b@example.com"})", ok, 409, "address taken");
  expectStatus("POST", "/auth/email", R"({"email":"not an address"})", ok, 400, "bad address");
  expectStatus("POST", "/auth/email", "{", ok, 400, "malformed body");
  expectStatus("DELETE", "/users/me/device-tokens", R"({"token":"unknown"})", ok, 404, "unknown id");
  expectStatus("POST", "/app/announcement/nope/dismiss", "{}", ok, 404, "unknown announcement");
  expectStatus("GET", "/status/nope", "", ok, 404, "unknown group");

  // Routes where signing in is optional ignore a bad token instead of failing.
  expectStatus("GET", "/app/config?app=vask_terminal&platform=web&version=0.0.0&locale=en", "", "Bearer junk", 200,
               "optional auth");
  expectStatus("POST", "/analytics/event", R"({"event":"app_open"})", "Bearer junk", 202, "optional auth");
  // Logout succeeds with a dead token, so a client can always sign out.
  expectStatus("POST", "/auth/logout", "{}", "Bearer junk", 200, "logout with a dead token");

  // An expired token (clock moved past its lifetime) is refused; a fresh one from refresh works.
  server.app().clock().advance((server.app().config().accessTokenTtlSeconds + 1) * 1000LL);
  // The test clock counts milliseconds, so the lifetime in seconds is multiplied by 1000, and the
  // extra second puts the same token just past expiry.
  expectStatus("GET", "/auth/me", "", ok, 401, "expired");
  // The refresh token from the original session still works after the access token expired.
  const Reply refreshed = server.post("/auth/refresh", {{"refreshToken", session["refreshToken"]}});
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  expectStatus("GET", "/auth/me", "", "Bearer " + refreshed.parsed()["accessToken"].get<std::string>(), 200,
               "refreshed");
}

TEST(HttpContractTest, WrongPasswordTakenAddressAndTooManyAttemptsUseTheExpectedStatuses) {
  TestServer server;
  server.signUp("a@example.com");
  const Reply wrong = server.post("/auth/login", {{"email", "a@example.com"}, {"password", "nope-nope"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.parsed()["message"], "Invalid email or password");
  const Reply taken = server.post("/auth/register", {{"email", "A@example.com"}, {"password", "password-1"}});
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(taken.parsed()["message"], "Email already registered");

  // Wrong passwords for one address are limited even when the client address allows more.
  Reply last;
  // At most 12 wrong attempts are made and the loop stops at the first 429; if none comes, the
  // check below fails.
  for (int i = 0; i < 12 && last.status != 429; ++i)
    last = server.post("/auth/login", {{"email", "a@example.com"}, {"password", "nope-nope"}});
  EXPECT_EQ(last.status, 429);
  EXPECT_EQ(last.parsed()["message"], "Too many attempts. Please try again later.");
  // Retry-After must be a whole number of seconds of at least 1; std::stoi throws on an empty or
  // non-numeric header, which also fails the test.
  EXPECT_GE(std::stoi(last.header("Retry-After")), 1);
  // The right password is refused too while the address is locked.
  EXPECT_EQ(server.post("/auth/login", {{"email", "a@example.com"}, {"password", "correct-horse"}}).status, 429);
}

TEST(HttpContractTest, RequestsAreLimitedPerClientAddressWithRetryAfter) {
  // The "auth" limit is overridden to the pair {3, 0.01}, so three requests pass and the fourth is
  // refused.
  TestServer server([](Config& c) { c.rateLimits["auth"] = {3, 0.01}; });
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(server.post("/auth/forgot-password", {{"email", "x@example.com"}}).status, 200) << i;
  const Reply limited = server.post("/auth/forgot-password", {{"email", "x@example.com"}});
  EXPECT_EQ(limited.status, 429);
  // The expected 100 equals 1 / 0.01 from the configured pair.
  EXPECT_EQ(limited.header("Retry-After"), "100");
  EXPECT_TRUE(isJsonError(limited));
}

TEST(HttpContractTest, CorsAllowsTheShellAndTheServedOriginsOnly) {
  TestServer server;
  // The server's own origin is built from the port it was given, so it matches whatever port the
  // test run picked.
  const std::string served = "http://127.0.0.1:" + std::to_string(server.port());
  for (const std::string& origin : {std::string("vaskapp://localhost"), served}) {
    const Reply pre = server.request("OPTIONS", "/auth/me", "",
                                     {{"Origin", origin}, {"Access-Control-Request-Method", "GET"},
                                      {"Access-Control-Request-Headers", "authorization,x-client"}});
    // A preflight from an allowed origin answers 204 and echoes the exact origin rather than "*".
    EXPECT_EQ(pre.status, 204) << origin;
    EXPECT_EQ(pre.header("Access-Control-Allow-Origin"), origin);
    for (const char* h : {"Authorization", "X-Client", "Idempotency-Key", "X-Device-Id", "X-Request-Id", "Content-Type"})
      EXPECT_NE(pre.header("Access-Control-Allow-Headers").find(h), std::string::npos) << h;
    // An empty value means the credentials header is absent; requests carry a bearer token, not
    // cookies.
    EXPECT_EQ(pre.header("Access-Control-Allow-Credentials"), "");
    const Reply get = server.request("GET", "/app/config", "", {{"Origin", origin}});
    EXPECT_EQ(get.header("Access-Control-Allow-Origin"), origin);
  }
  // A foreign origin gets neither header, so the browser blocks the call.
  const Reply foreign = server.request("OPTIONS", "/auth/me", "",
                                       {{"Origin", "https://evil.example"}, {"Access-Control-Request-Method", "GET"}});
  EXPECT_EQ(foreign.header("Access-Control-Allow-Origin"), "");
  EXPECT_EQ(foreign.header("Access-Control-Allow-Headers"), "");
  // Errors carry the header too, or the browser hides them from the page.
  const Reply error = server.request("GET", "/auth/me", "", {{"Origin", "vaskapp://localhost"}});
  // No token is sent, so this is a 401 that must still carry the origin header.
  EXPECT_EQ(error.status, 401);
  EXPECT_EQ(error.header("Access-Control-Allow-Origin"), "vaskapp://localhost");
}

TEST(HttpContractTest, AccessLogsNameTheRequestButNeverItsSecrets) {
  // The sink may be called from server threads while requests run, so pushes into lines are
  // guarded by the mutex.
  std::vector<std::string> lines;
  std::mutex m;
  log::setMinLevel(log::Level::Info);
  log::setSink([&](const std::string& line) {
    std::lock_guard lock(m);
    lines.push_back(line);
  });
  // Holds the first access token, the first refresh token, the refresh token handed out by the
  // refresh call, and a prefix of the password-reset token.
  std::string secrets[4];
  {
    // The server lives only in this block, so it is destroyed before the sink is removed and no
    // request thread can still be writing into lines.
    TestServer server([](Config& c) { c.logRequests = true; });
    const json s = server.signUp("log@example.com", "super-secret-password");
    const Reply r = server.post("/auth/refresh", {{"refreshToken", s["refreshToken"]}});
    server.get("/auth/me?token=query-secret", s["accessToken"]);
    server.post("/auth/forgot-password", {{"email", "log@example.com"}});
    // Only the reset mail is kept, by its subject, and exactly one is required.
    std::vector<json> mails;  // the reset link (registration also sent a confirmation link)
    for (auto& m : server.app().outbox().messages())
      if (m["subject"] == "Reset your Vask Terminal password") mails.push_back(m);
    ASSERT_EQ(mails.size(), 1u);
    const std::string body = mails[0]["body"];
    secrets[0] = s["accessToken"];
    secrets[1] = s["refreshToken"];
    secrets[2] = r.parsed()["refreshToken"];
    // The 6 skips the characters of "token=" in the mail body, and the next 20 characters serve as
    // a prefix of the reset token; any line holding the whole token also holds this prefix.
    secrets[3] = body.substr(body.find("token=") + 6, 20);
  }
  // The sink is cleared and the level left at Warn before lines is inspected.
  log::setSink({});
  log::setMinLevel(log::Level::Warn);
  bool sawAccessLine = false;
  for (const auto& line : lines) {
    for (const auto& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << line;
    for (const char* s : {"super-secret-password", "query-secret"}) EXPECT_EQ(line.find(s), std::string::npos) << line;
    // json::parse throws on any line that is not JSON, so every captured log line must be a JSON
    // object.
    const json j = json::parse(line);
    // The access line for /auth/me keeps the path without its query string, which carried a
    // secret, and reports method, status and timing.
    if (j["event"] == "http" && j["path"] == "/auth/me") {
      sawAccessLine = true;
      EXPECT_EQ(j["method"], "GET");
      EXPECT_EQ(j["status"], 200);
      EXPECT_TRUE(j.contains("ms"));
    }
  }
  // Without this check, a server that logged nothing would pass the secrecy checks above.
  EXPECT_TRUE(sawAccessLine);
}

}  // namespace
}  // namespace vask
