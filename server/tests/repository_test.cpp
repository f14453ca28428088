// Storage: migrations, the user-owned table registry and the repositories' rules.
#include <gtest/gtest.h>

#include <set>

#include "chat/chat_store.h"
#include "db/database.h"
#include "db/migrations.h"
#include "db/repositories.h"
#include "test_support.h"
#include "util/text.h"

namespace vask::db {
namespace {

using vask::testing::TempDir;

class RepositoryTest : public ::testing::Test {
protected:
  // Each test gets a fresh database file in its own temporary directory, migrated before the
  // repositories are built over it.
  void SetUp() override {
    db = std::make_unique<Database>(dir.path() / "test.db");
    applyMigrations(*db);
    repos = makeSqliteRepositories(*db);
  }

  // Stores a user keyed by the lowercased address, at time 1000; EXPECT does not stop the test, so
  // the user is returned even if create failed.
  User makeUser(const std::string& email) {
    User u;
    u.id = text::newUuid();
    u.email = email;
    u.passwordHash = "hash";
    u.createdAt = 1000;
    EXPECT_TRUE(repos.users->create(u, text::toLower(email), 1000));
    return u;
  }

  // Binds one text argument and returns the first column of the first row, so it suits aggregate
  // queries such as count(*), which always yield a row.
  std::int64_t count(const std::string& sql, const std::string& arg) {
    return db->read([&](Connection& c) {
      auto st = c.prepare(sql);
      st.bind(1, arg);
      st.step();
      return st.getInt(0);
    });
  }

  // Declared before db, so it is built first and destroyed last, after the database that lives in
  // it.
  TempDir dir;
  std::unique_ptr<Database> db;
  Repositories repos;
};

std::vector<std::string> tablesWithColumn(Database& db, const std::string& column) {
  return db.read([&](Connection& c) {
    std::vector<std::string> tables;
    auto st = c.prepare(
        "SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) p "
        "WHERE m.type = 'table' AND p.name = ? ORDER BY m.name");
    st.bind(1, column);
    while (st.step()) tables.push_back(st.getText(0));
    return tables;
  });
}

TEST_F(RepositoryTest, MigrationsApplyOnceAndRecordTheirVersions) {
  // Running again applies nothing yet still returns the newest version, and the row count shows
  // each migration was recorded once.
  const int again = applyMigrations(*db);
  EXPECT_EQ(again, migrations().back().version);
  const auto rows = db->read([](Connection& c) {
    auto st = c.prepare("SELECT count(*) FROM schema_migrations");
    st.step();
    return st.getInt(0);
  });
  EXPECT_EQ(rows, static_cast<std::int64_t>(migrations().size()));
}

TEST_F(RepositoryTest, ADatabaseFromANewerProgramIsRefused) {
  // A recorded version above every known migration makes applyMigrations throw instead of working
  // on a schema it does not know.
  db->write([](Connection& c) { c.exec("INSERT INTO schema_migrations(version, name) VALUES (9999, 'future')"); });
  EXPECT_THROW(applyMigrations(*db), std::runtime_error);
}

// Account deletion walks the registry; a table with a user_id column that is not registered
// would keep a deleted user's rows forever.
TEST_F(RepositoryTest, EveryTableWithAUserIdColumnIsRegisteredAsUserOwned) {
  std::set<std::string> registered;
  // Collects the registered table names to compare against what the schema actually holds.
  for (const auto& t : userOwnedTables()) registered.insert(t.table);
  for (const auto& table : tablesWithColumn(*db, "user_id"))
    EXPECT_TRUE(registered.count(table)) << table << " has a user_id column but is not in a migration's userOwned list";
  // And the registry names only tables that exist, with the named column.
  for (const auto& t : userOwnedTables()) {
    // The reverse check: each registry entry's column must exist on its table, or the deletion
    // query built from that entry could not run.
    const auto withColumn = tablesWithColumn(*db, t.column);
    EXPECT_NE(std::find(withColumn.begin(), withColumn.end(), t.table), withColumn.end()) << t.table;
  }
}

TEST_F(RepositoryTest, DeletingAUserRemovesEveryOwnedRowAndKeepsOtherUsersRows) {
  const User a = makeUser("a@example.com");
  const User b = makeUser("b@example.com");
  // Both users get the same rows in every registered table, so deletion can be shown to spare the
  // other user.
  for (const User* u : {&a, &b}) {
    const std::string fam = text::newUuid();
    repos.sessions->startFamily(fam, u->id, "hash-" + u->id, 1000, 9000);
    repos.users->createPasswordReset("reset-" + u->id, u->id, 1000, 9000);
    repos.users->upsertDeviceToken("device-" + u->id, u->id, "desktop_web", 1000);
    repos.idempotency->save(u->id, "/x", "k", {"h", 200, "application/json", "{}"}, 1000, 0);
    repos.appConfig->dismiss("news", u->id, std::nullopt, 1000);
    repos.telemetry->insertEvents(u->id, {{std::nullopt, "app_open", "{}", 1000}}, 1000, 1000);
    repos.telemetry->setOptedOut(u->id, true, 1000);
    repos.telemetry->recordPing("ping-" + u->id, u->id, "vask_terminal", "macos", 1000, 1000);
    repos.telemetry->recordAppInstance(u->id, "instance", "macos", 1000);
    repos.telemetry->claimAttribution(u->id, std::nullopt, json::object(), 1000);
    // The chat store is built over the same database; the question and answer add a conversation
    // and its messages for this user.
    auto chats = chat::makeSqliteChatStore(*db);
    const auto asked = chats->recordQuestion(u->id, "req-1", std::nullopt, "How is NVDA?", "How is NVDA?", 1000);
    chats->recordAnswer(u->id, "req-1", asked->conversationId, "NVDA is up.", "{}", 1000);
    // One verification is consumed and a second left open before deletion, so the verification
    // table holds more than one row for the user.
    repos.users->createEmailVerification("verify-" + u->id, u->id, u->email, 1000, 9000);
    ASSERT_TRUE(repos.users->consumeEmailVerification("verify-" + u->id, 1000));
    repos.users->createEmailVerification("verify-again-" + u->id, u->id, u->email, 1000, 9000);
    IdentitySignIn link;
    link.provider = "google";
    link.subject = "sub-" + u->id;
    link.verifiedEmailKey = u->email;
    // Resolving a linked identity must sign in, which adds an identity row for the user.
    ASSERT_EQ(repos.identities->resolve(link, 1000).status, IdentityResolution::Status::SignedIn);
    repos.assetNotes->create({"note-" + u->id, u->id, "AAPL", "levels", false, 1000, 1000});
  }
  // Every registered table holds a row for each user, so the check below is not vacuous.
  for (const auto& t : userOwnedTables())
    ASSERT_GT(count("SELECT count(*) FROM " + t.table + " WHERE " + t.column + " = ?", a.id), 0) << t.table;

  // Deletion goes through the registry, so every table checked above must drop to zero for a while
  // b keeps its rows.
  ASSERT_TRUE(repos.users->deleteWithOwnedRows(a.id));
  for (const auto& t : userOwnedTables()) {
    EXPECT_EQ(count("SELECT count(*) FROM " + t.table + " WHERE " + t.column + " = ?", a.id), 0) << t.table;
    EXPECT_GT(count("SELECT count(*) FROM " + t.table + " WHERE " + t.column + " = ?", b.id), 0) << t.table;
  }
  EXPECT_FALSE(repos.users->findById(a.id));
  EXPECT_TRUE(repos.users->findById(b.id));
  // A second deletion of the same id reports false, as nothing is left to remove.
  EXPECT_FALSE(repos.users->deleteWithOwnedRows(a.id));
}

TEST_F(RepositoryTest, OwnedRowCountsNameEveryTableAndCountOnlyThatUsersRows) {
  const User a = makeUser("count-a@example.com");
  const User b = makeUser("count-b@example.com");
  repos.users->upsertDeviceToken("device-a1", a.id, "macos", 1000);
  repos.users->upsertDeviceToken("device-a2", a.id, "macos", 1000);
  repos.users->upsertDeviceToken("device-b", b.id, "macos", 1000);
  const auto asked = repos.chats->recordQuestion(a.id, "req-1", std::nullopt, "How is NVDA?", "NVDA", 1000);
  ASSERT_TRUE(asked);

  // users is added by hand next to the registry's tables, since ownedRowCounts reports it too.
  std::set<std::string> expectedTables{"users"};
  for (const auto& t : userOwnedTables()) expectedTables.insert(t.table);
  // Keeps only the table names, so the set comparison ignores the counts.
  auto tablesOf = [](const std::map<std::string, std::int64_t>& rows) {
    std::set<std::string> names;
    for (const auto& [table, n] : rows) names.insert(table);
    return names;
  };

  const auto rows = repos.users->ownedRowCounts(a.id);
  EXPECT_EQ(tablesOf(rows), expectedTables);
  EXPECT_EQ(rows.at("users"), 1);
  EXPECT_EQ(rows.at("device_tokens"), 2);
  EXPECT_EQ(rows.at("chat_conversations"), 1);
  EXPECT_EQ(rows.at("chat_messages"), 1);
  EXPECT_EQ(repos.users->ownedRowCounts(b.id).at("device_tokens"), 1);

  // After deletion, and for an id nobody has, every table is still named, with no rows.
  ASSERT_TRUE(repos.users->deleteWithOwnedRows(a.id));
  // A deleted user and an id that never existed must both list every table, each with zero rows.
  for (const std::string& id : {a.id, std::string("no-such-user")}) {
    const auto gone = repos.users->ownedRowCounts(id);
    EXPECT_EQ(tablesOf(gone), expectedTables) << id;
    for (const auto& [table, n] : gone) EXPECT_EQ(n, 0) << id << " " << table;
  }
}

// The second create passes the same lowercased key as the first user, so it is refused even though
// the stored spelling differs.
TEST_F(RepositoryTest, EmailsAreUniqueWithoutRegardToCase) {
  const User a = makeUser("Ann@Example.com");
  User other;
  other.id = text::newUuid();
  other.email = "ann@example.COM";
  EXPECT_FALSE(repos.users->create(other, "ann@example.com", 1000));
  EXPECT_EQ(repos.users->findByEmailKey("ann@example.com")->id, a.id);
}

TEST_F(RepositoryTest, ChangingTheEmailRefusesAnAddressOfAnotherAccount) {
  const User a = makeUser("a@example.com");
  makeUser("b@example.com");
  using Change = UserRepository::EmailChange;
  EXPECT_EQ(repos.users->changeEmail(a.id, "B@example.com", "b@example.com", 2000), Change::Taken);
  EXPECT_EQ(repos.users->findById(a.id)->email, "a@example.com");
  EXPECT_EQ(repos.users->changeEmail(a.id, "A@Example.com", "a@example.com", 2000), Change::Changed);
  EXPECT_EQ(repos.users->findById(a.id)->email, "A@Example.com");
  EXPECT_EQ(repos.users->changeEmail(text::newUuid(), "c@example.com", "c@example.com", 2000), Change::NoUser);
}

TEST_F(RepositoryTest, ADeviceTokenHasOneOwnerAndOnlyThatOwnerRemovesIt) {
  const User a = makeUser("a@example.com");
  const User b = makeUser("b@example.com");
  repos.users->upsertDeviceToken("push-1", a.id, "desktop_web", 1000);
  repos.users->upsertDeviceToken("push-1", b.id, "desktop_web", 2000);  // the device changed hands
  EXPECT_EQ(count("SELECT count(*) FROM device_tokens WHERE token = ?", "push-1"), 1);
  // Once the token has moved to b, a's removal finds nothing; b's succeeds once and then finds
  // nothing either.
  EXPECT_FALSE(repos.users->removeDeviceToken("push-1", a.id));
  EXPECT_TRUE(repos.users->removeDeviceToken("push-1", b.id));
  EXPECT_FALSE(repos.users->removeDeviceToken("push-1", b.id));
}

TEST_F(RepositoryTest, APasswordResetWorksOnceAndNotAfterItExpires) {
  const User a = makeUser("a@example.com");
  repos.users->createPasswordReset("r1", a.id, 1000, 5000);
  // At 5000, the expiry itself, the link is already refused, so a link is valid only before its
  // expiry.
  EXPECT_FALSE(repos.users->consumePasswordReset("r1", 5000));  // expired at 5000
  repos.users->createPasswordReset("r2", a.id, 1000, 5000);
  EXPECT_FALSE(repos.users->consumePasswordReset("r1", 2000)) << "a newer link replaces older ones";
  EXPECT_EQ(repos.users->consumePasswordReset("r2", 2000), a.id);
  EXPECT_FALSE(repos.users->consumePasswordReset("r2", 2000)) << "used once";
}

TEST_F(RepositoryTest, TelemetryKeepsOnlyTheNewestRowsUpToTheCapAndSkipsRepeatedEventIds) {
  std::vector<TelemetryEvent> events;
  // Thirty events, ids id-0 to id-29 with timestamps 0 to 29, inserted with a cap of 10.
  for (int i = 0; i < 30; ++i) events.push_back({"id-" + std::to_string(i), "e", "{}", i});
  // All 30 count as inserted even though the cap then keeps only ten.
  EXPECT_EQ(repos.telemetry->insertEvents(std::nullopt, events, 1000, 10), 30u);
  // The repeated event id is skipped, so nothing is inserted.
  EXPECT_EQ(repos.telemetry->insertEvents(std::nullopt, {events.back()}, 1000, 10), 0u);
  const auto rows = db->read([](Connection& c) {
    auto st = c.prepare("SELECT count(*), min(event_id) FROM analytics_events");
    st.step();
    return std::make_pair(st.getInt(0), st.getText(1));
  });
  // The ten newest survive, id-20 to id-29, so the smallest id left is id-20.
  EXPECT_EQ(rows.first, 10);
  EXPECT_EQ(rows.second, "id-20");
}

TEST_F(RepositoryTest, StatementsBindValuesSoQuotesInInputAreData) {
  // The address carries a quote, a statement separator and a SQL comment; storing and finding it
  // again shows it was passed as a bound value.
  const std::string nasty = "x'); DROP TABLE users; --@example.com";
  const User u = makeUser(nasty);
  EXPECT_EQ(repos.users->findByEmailKey(text::toLower(nasty))->id, u.id);
  // Only email_verifications and users have email_key, so the users table is still there after the
  // insert.
  EXPECT_EQ(tablesWithColumn(*db, "email_key"), (std::vector<std::string>{"email_verifications", "users"}));
}

}  // namespace
}  // namespace vask::db
