// Refresh answers that never reach the client, and windows that refresh the same token at once:
// both present an already-rotated token again and must get the session back, not lose it.
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <vector>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

TEST(HttpRefreshReplayTest, ARefreshAnswerCutOffOnTheWireIsAnsweredAgainOnRetry) {
  TestServer server;
  const json s = server.signUp("a@example.com");
  ASSERT_EQ(server.post("/__test/faults", {{"path", "/auth/refresh"}, {"dropAfterBytes", 10}, {"times", 1}}).status,
            201);
  // The server rotated the token, but the client never saw the new pair.
  EXPECT_EQ(server.post("/auth/refresh", {{"refreshToken", s["refreshToken"]}}).status, 0);

  server.app().clock().advance(5'000);
  const Reply retry = server.post("/auth/refresh", {{"refreshToken", s["refreshToken"]}});
  ASSERT_EQ(retry.status, 200) << retry.body;
  const std::string access = retry.parsed()["accessToken"];
  const std::string refresh = retry.parsed()["refreshToken"];
  EXPECT_NE(refresh, s["refreshToken"]);
  EXPECT_EQ(server.get("/auth/me", access).status, 200);

  // The session goes on from the replayed pair, and the original token's grace still ends.
  const Reply next = server.post("/auth/refresh", {{"refreshToken", refresh}});
  ASSERT_EQ(next.status, 200) << next.body;
  server.app().clock().advance(60'000);
  const Reply stolen = server.post("/auth/refresh", {{"refreshToken", s["refreshToken"]}});
  EXPECT_EQ(stolen.status, 401);
  EXPECT_EQ(stolen.parsed()["code"], "refresh_token_reused");
  EXPECT_EQ(server.get("/auth/me", next.parsed()["accessToken"].get<std::string>()).status, 401)
      << "reuse after the grace still ends the session";
}

TEST(HttpRefreshReplayTest, WindowsRefreshingTheSameTokenAtOnceAllGetTheSamePair) {
  TestServer server;
  const json s = server.signUp("a@example.com");
  constexpr int kWindows = 8;
  std::vector<std::future<Reply>> answers;
  for (int i = 0; i < kWindows; ++i)
    answers.push_back(std::async(std::launch::async, [&] {
      return server.post("/auth/refresh", {{"refreshToken", s["refreshToken"]}});
    }));
  std::set<std::string> refreshTokens;
  for (auto& a : answers) {
    ASSERT_EQ(a.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const Reply r = a.get();
    ASSERT_EQ(r.status, 200) << r.body;
    refreshTokens.insert(r.parsed()["refreshToken"].get<std::string>());
    EXPECT_EQ(server.get("/auth/me", r.parsed()["accessToken"].get<std::string>()).status, 200);
  }
  EXPECT_EQ(refreshTokens.size(), 1u) << "one rotation, replayed to every window";
}

}  // namespace
}  // namespace vask
