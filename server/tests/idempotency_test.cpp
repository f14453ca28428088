// Idempotency-Key bookkeeping: replay, body mismatch, in-flight keys, the 24-hour window.
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/migrations.h"
#include "http/idempotency.h"
#include "test_support.h"
#include "util/text.h"

namespace vask::http {
namespace {

class IdempotencyTest : public ::testing::Test {
protected:
  // The fixed clock lets the window be stepped to the millisecond, and each test gets a new,
  // migrated database. The guard is built last because it is constructed from the idempotency
  // repository and the clock.
  void SetUp() override {
    clock.set({ClockSetting::Mode::Fixed, 1'000'000});
    db = std::make_unique<db::Database>(dir.path() / "i.db");
    db::applyMigrations(*db);
    repos = db::makeSqliteRepositories(*db);
    // Creates two users, writing each new id into alice or bob through the pointer and deriving a
    // distinct email from it.
    for (auto* id : {&alice, &bob}) {
      db::User u;
      u.id = *id = text::newUuid();
      u.email = u.id + "@example.com";
      repos.users->create(u, u.email, 0);
    }
    guard = std::make_unique<IdempotencyGuard>(*repos.idempotency, clock);
  }

  // Declared first, so dir outlives db, which uses a file inside it.
  vask::testing::TempDir dir;
  Clock clock;
  std::unique_ptr<db::Database> db;
  db::Repositories repos;
  std::unique_ptr<IdempotencyGuard> guard;
  std::string alice, bob;
};

using Kind = IdempotencyGuard::Kind;

TEST_F(IdempotencyTest, TheSecondRequestWithAKeyReplaysTheFirstAnswer) {
  ASSERT_EQ(guard->begin(alice, "/things", "k1", "body-hash").kind, Kind::Proceed);
  // finish stores the answer with its body hash. A later begin with the same user, path, key and
  // hash returns it as Replay.
  guard->finish(alice, "/things", "k1", {"body-hash", 201, "application/json", R"({"id":1})"});
  const auto again = guard->begin(alice, "/things", "k1", "body-hash");
  ASSERT_EQ(again.kind, Kind::Replay);
  EXPECT_EQ(again.stored.status, 201);
  EXPECT_EQ(again.stored.body, R"({"id":1})");
  EXPECT_EQ(again.stored.contentType, "application/json");
}

TEST_F(IdempotencyTest, KeysAreScopedToUserAndPath) {
  guard->begin(alice, "/things", "k1", "h");
  guard->finish(alice, "/things", "k1", {"h", 200, "application/json", "{}"});
  // Neither another user nor another path sees alice's answer under the same key.
  EXPECT_EQ(guard->begin(bob, "/things", "k1", "h").kind, Kind::Proceed);
  EXPECT_EQ(guard->begin(alice, "/other", "k1", "h").kind, Kind::Proceed);
}

TEST_F(IdempotencyTest, AKeyReusedForAnotherBodyIsRefused) {
  guard->begin(alice, "/things", "k1", "h1");
  guard->finish(alice, "/things", "k1", {"h1", 200, "application/json", "{}"});
  // The same key with a different body hash is refused as Mismatch instead of being replayed.
  EXPECT_EQ(guard->begin(alice, "/things", "k1", "h2").kind, Kind::Mismatch);
}

TEST_F(IdempotencyTest, AKeyInUseIsBusyUntilItsRequestEnds) {
  ASSERT_EQ(guard->begin(alice, "/things", "k1", "h").kind, Kind::Proceed);
  // A key that was begun but not finished reports InFlight; abandon releases it without storing an
  // answer.
  EXPECT_EQ(guard->begin(alice, "/things", "k1", "h").kind, Kind::InFlight);
  guard->abandon(alice, "/things", "k1");
  EXPECT_EQ(guard->begin(alice, "/things", "k1", "h").kind, Kind::Proceed);
}

TEST_F(IdempotencyTest, FailedAnswersAreNotKeptSoARetryCanAct) {
  guard->begin(alice, "/things", "k1", "h");
  // A 503 answer is not stored, so the retry is allowed to run again.
  guard->finish(alice, "/things", "k1", {"h", 503, "application/json", R"({"message":"busy"})"});
  EXPECT_EQ(guard->begin(alice, "/things", "k1", "h").kind, Kind::Proceed);
}

TEST_F(IdempotencyTest, AnswersAreKeptFor24Hours) {
  guard->begin(alice, "/things", "k1", "h");
  guard->finish(alice, "/things", "k1", {"h", 200, "application/json", "{}"});
  // The answer was finished at 1,000,000 ms. One millisecond before the window ends it still
  // replays, and one millisecond past the end the key is free again.
  clock.advance(kIdempotencyWindowMillis - 1);
  EXPECT_EQ(guard->begin(alice, "/things", "k1", "h").kind, Kind::Replay);
  clock.advance(2);
  EXPECT_EQ(guard->begin(alice, "/things", "k1", "h").kind, Kind::Proceed);
}

TEST(IdempotencyKeyTest, KeysAreShortVisibleAscii) {
  // A UUID passes, while empty input, 256 characters, a space and bytes outside ASCII all fail.
  EXPECT_TRUE(IdempotencyGuard::validKey("3f0c1b8e-7c1d-4b7a-9d55-6f1f1e3b2a10"));
  EXPECT_FALSE(IdempotencyGuard::validKey(""));
  EXPECT_FALSE(IdempotencyGuard::validKey(std::string(256, 'a')));
  EXPECT_FALSE(IdempotencyGuard::validKey("has space"));
  EXPECT_FALSE(IdempotencyGuard::validKey("caf\xc3\xa9"));
}

}  // namespace
}  // namespace vask::http
