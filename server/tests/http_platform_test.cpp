// Platform behaviour over HTTP: Idempotency-Key replay, the event-stream writer, fault
// injection and the other test hooks.
#include <gtest/gtest.h>

#include "db/database.h"
#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// Counts every analytics_events row through the database's read accessor. Each accepted upload
// without an eventId adds one row, so the count shows whether a request really acted.
std::int64_t eventRows(App& app) {
  return app.database().read([](db::Connection& c) {
    auto st = c.prepare("SELECT count(*) FROM analytics_events");
    st.step();
    return st.getInt(0);
  });
}

TEST(HttpPlatformTest, ARepeatedIdempotencyKeyReplaysInsteadOfActingTwice) {
  TestServer server;
  // Two users share one Idempotency-Key below, to show that keys are kept per user.
  const std::string a = server.signUp("a@example.com")["accessToken"];
  const std::string b = server.signUp("b@example.com")["accessToken"];
  const json body = {{"event", "app_open"}};  // no eventId: each accepted upload adds a row
  const httplib::Headers key = {{"Idempotency-Key", "11111111-2222-4333-8444-555555555555"}};

  // The first use stores the answer. The repeat gets the same body byte for byte plus
  // Idempotent-Replayed: true, and no new row is written.
  const Reply first = server.post("/analytics/event", body, a, key);
  ASSERT_EQ(first.status, 202);
  const Reply second = server.post("/analytics/event", body, a, key);
  EXPECT_EQ(second.status, 202);
  EXPECT_EQ(second.body, first.body);
  EXPECT_EQ(second.header("Idempotent-Replayed"), "true");
  EXPECT_EQ(eventRows(server.app()), 1);

  // Another user, or no key, acts again.
  EXPECT_EQ(server.post("/analytics/event", body, b, key).header("Idempotent-Replayed"), "");
  EXPECT_EQ(server.post("/analytics/event", body, a).status, 202);
  EXPECT_EQ(eventRows(server.app()), 3);

  // The same key with another body is a client error, and acts not at all.
  EXPECT_EQ(server.post("/analytics/event", {{"event", "other"}}, a, key).status, 422);
  EXPECT_EQ(server.post("/analytics/event", body, a, {{"Idempotency-Key", "bad key"}}).status, 400);
  EXPECT_EQ(eventRows(server.app()), 3);

  // After 24 hours the key is forgotten.
  server.app().clock().advance(24LL * 3600 * 1000 + 1);
  const std::string fresh = server.post("/auth/login", {{"email", "a@example.com"}, {"password", "correct-horse"}})
                                .parsed()["accessToken"];
  EXPECT_EQ(server.post("/analytics/event", body, fresh, key).header("Idempotent-Replayed"), "");
  EXPECT_EQ(eventRows(server.app()), 4);
}

TEST(HttpPlatformTest, SignInAnswersAreNeverStoredForReplay) {
  TestServer server;
  server.signUp("a@example.com");
  const httplib::Headers key = {{"Idempotency-Key", "same-key"}};
  const json creds = {{"email", "a@example.com"}, {"password", "correct-horse"}};
  // Two logins with one key both really run: their refresh tokens differ, and no idempotency_keys
  // row is ever written for them.
  const Reply one = server.post("/auth/login", creds, "", key);
  const Reply two = server.post("/auth/login", creds, "", key);
  EXPECT_NE(one.parsed()["refreshToken"], two.parsed()["refreshToken"]);
  EXPECT_EQ(server.app().database().read([](db::Connection& c) {
    auto st = c.prepare("SELECT count(*) FROM idempotency_keys");
    st.step();
    return st.getInt(0);
  }), 0);
}

// Reads a stream with a raw socket-level client so that the exact bytes can be checked.
struct StreamRead {
  // HTTP status seen by the response handler; it stays 0 if no header arrived.
  int status = 0;
  std::string contentType;
  std::string bytes;
  // True only when the client returned a result. A connection dropped before the stream's clean
  // end leaves it false.
  bool complete = false;
};

// The response handler records status and content type. The content receiver appends raw chunks
// unchanged, so framing can be compared exactly. The 10-second read timeout stops a stalled stream
// from hanging the test.
StreamRead readStream(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  StreamRead out;
  auto res = client.Get(path.c_str(), [&](const httplib::Response& r) {
    out.status = r.status;
    out.contentType = r.get_header_value("Content-Type");
    return true;
  }, [&](const char* data, size_t n) {
    out.bytes.append(data, n);
    return true;
  });
  out.complete = static_cast<bool>(res);
  return out;
}

TEST(HttpPlatformTest, EventStreamsAreSingleLineDataFramesEndedByABlankLine) {
  TestServer server;
  const StreamRead s = readStream(server.port(), "/__test/stream?frames=3");
  ASSERT_TRUE(s.complete);
  EXPECT_EQ(s.status, 200);
  EXPECT_EQ(s.contentType, "text/event-stream");
  // Frames end with bare newlines; a carriage return anywhere fails.
  EXPECT_EQ(s.bytes.find('\r'), std::string::npos);
  // The expected bytes are an opening comment line, then one single-line data frame per requested
  // frame with keys in alphabetical order, then a done frame. Each is followed by a blank line.
  EXPECT_EQ(s.bytes,
            ": stream start\n\n"
            "data: {\"content\":\"frame 0\",\"index\":0,\"type\":\"text\"}\n\n"
            "data: {\"content\":\"frame 1\",\"index\":1,\"type\":\"text\"}\n\n"
            "data: {\"content\":\"frame 2\",\"index\":2,\"type\":\"text\"}\n\n"
            "data: {\"type\":\"done\"}\n\n");
  const StreamRead failed = readStream(server.port(), "/__test/stream?frames=1&error=quota_exceeded");
  // An error requested via the query shows up in the stream as a code field.
  EXPECT_NE(failed.bytes.find(R"("code":"quota_exceeded")"), std::string::npos);
}

TEST(HttpPlatformTest, AStreamCutByAFaultEndsWithoutItsTerminatorAndTheServerCarriesOn) {
  TestServer server;
  // The fault cuts the connection after two frames, for one request only. Creating it answers 201.
  ASSERT_EQ(server.post("/__test/faults", {{"path", "/__test/stream"}, {"dropAfterFrames", 2}, {"times", 1}}).status, 201);
  const StreamRead cut = readStream(server.port(), "/__test/stream?frames=5");
  EXPECT_FALSE(cut.complete) << "the client sees a broken stream, not a clean end";
  // Frames 0 and 1 arrive whole, but frame 2 never appears.
  EXPECT_EQ(cut.bytes.find("frame 2"), std::string::npos);
  EXPECT_NE(cut.bytes.find("frame 1"), std::string::npos);
  // The fault was for one request only; the next stream is whole.
  EXPECT_NE(readStream(server.port(), "/__test/stream?frames=5").bytes.find(R"("type":"done")"), std::string::npos);
}

TEST(HttpPlatformTest, AClientLeavingMidStreamEndsTheStreamCleanly) {
  TestServer server;
  {
    httplib::Client client("127.0.0.1", server.port());
    int chunks = 0;
    // The receiver returns false on the third chunk, which makes the client abandon the long
    // stream. Leaving the block closes the client. The health check below passes only if the
    // server let go of that stream's worker.
    client.Get("/__test/stream?frames=1000&intervalMs=5", [&](const char*, size_t) { return ++chunks < 3; });
  }
  // The worker that ran the stream is free again and the server answers.
  EXPECT_EQ(server.get("/__test/health").status, 200);
}

TEST(HttpPlatformTest, FaultsInjectStatusesAndCutAnswers) {
  TestServer server;
  const std::string token = server.signUp("a@example.com")["accessToken"];
  ASSERT_EQ(server.post("/__test/faults", {{"path", "/auth/me"}, {"status", 503}, {"message", "Down for a bit"}, {"times", 1}})
                .status,
            201);
  const Reply down = server.get("/auth/me", token);
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.parsed()["message"], "Down for a bit");
  // times: 1 means the second call reaches the real handler.
  EXPECT_EQ(server.get("/auth/me", token).status, 200) << "times: 1";

  ASSERT_EQ(server.post("/__test/faults", {{"path", "/auth/me"}, {"dropAfterBytes", 5}}).status, 201);
  // dropAfterBytes cuts the answer after 5 bytes, so the client gets no parsable response and
  // reports status 0. This fault has no times, so it stays until DELETE clears all faults.
  EXPECT_EQ(server.get("/auth/me", token).status, 0) << "the answer is cut and the connection dropped";
  EXPECT_EQ(server.request("DELETE", "/__test/faults").status, 204);
  EXPECT_EQ(server.get("/auth/me", token).status, 200);

  // A fault path must begin with a slash. A fault with neither a status nor a drop is refused.
  EXPECT_EQ(server.post("/__test/faults", {{"path", "no-slash"}, {"status", 500}}).status, 400);
  EXPECT_EQ(server.post("/__test/faults", {{"path", "/auth/me"}}).status, 400) << "a fault must do something";
}

TEST(HttpPlatformTest, TheClockHookMovesTokenExpiryAndTokenHooksEndSessions) {
  TestServer server;
  const json s = server.signUp("a@example.com");
  const std::string token = s["accessToken"];
  // Advancing one hour is enough to make the sign-up access token answer 401.
  ASSERT_EQ(server.post("/__test/clock", {{"advanceMs", 3600 * 1000}}).status, 200);
  EXPECT_EQ(server.get("/auth/me", token).status, 401);
  const Reply fixed = server.post("/__test/clock", {{"mode", "fixed"}, {"at", "2030-01-02T03:04:05Z"}});
  // The fixed clock echoes the time in millisecond ISO form.
  EXPECT_EQ(fixed.parsed()["now"], "2030-01-02T03:04:05.000Z");
  EXPECT_EQ(server.post("/__test/clock", {{"mode", "sideways"}}).status, 400);
  // Going back to the real clock makes the login below use wall time.
  server.post("/__test/clock", {{"mode", "real"}});

  const json again = server.post("/auth/login", {{"email", "a@example.com"}, {"password", "correct-horse"}}).parsed();
  // The email is matched without regard to case. Expiring access tokens still leaves the refresh
  // token usable; revoking by user id ends the refreshed session.
  EXPECT_EQ(server.post("/__test/tokens/expire", {{"email", "A@example.com"}}).status, 200);
  EXPECT_EQ(server.get("/auth/me", again["accessToken"]).status, 401);
  const Reply refreshed = server.post("/auth/refresh", {{"refreshToken", again["refreshToken"]}});
  ASSERT_EQ(refreshed.status, 200) << "expiry leaves refresh working";
  EXPECT_EQ(server.post("/__test/tokens/revoke", {{"userId", again["user"]["id"]}}).status, 200);
  EXPECT_EQ(server.post("/auth/refresh", {{"refreshToken", refreshed.parsed()["refreshToken"]}}).status, 401);
  // Revoking for an unknown email answers 404.
  EXPECT_EQ(server.post("/__test/tokens/revoke", {{"email", "nobody@example.com"}}).status, 404);
}

TEST(HttpPlatformTest, TestHooksAreAbsentUnlessEnabled) {
  // Even when the client asks for HTML, a disabled hook answers a JSON 404.
  TestServer server([](Config& c) { c.testHooks = false; });
  for (const char* path : {"/__test/health", "/__test/clock", "/__test/faults"}) {
    const Reply r = server.request("GET", path, "", {{"Accept", "text/html"}});
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_NE(r.header("Content-Type").find("application/json"), std::string::npos);
  }
  EXPECT_EQ(server.post("/__test/clock", {{"advanceMs", 1}}).status, 404);
}

TEST(HttpPlatformTest, TestHooksAreRefusedOffLoopback) {
  const char* args[] = {"vask-server", "--host", "0.0.0.0", "--test-hooks", "--data-dir", "/tmp/x"};
  const auto parsed = parseArgs(6, args);
  EXPECT_FALSE(parsed.config);
  EXPECT_NE(parsed.exitCode, 0);
  EXPECT_NE(parsed.message.find("loopback"), std::string::npos);
  const char* fine[] = {"vask-server", "--host", "127.0.0.1", "--test-hooks", "--data-dir", "/tmp/x"};
  EXPECT_TRUE(parseArgs(6, fine).config);
}

}  // namespace
}  // namespace vask
