// The chat store on a real database: one question and one answer per request id, whatever the
// order of attempts, and nothing reachable across users.
#include <gtest/gtest.h>

#include "chat/chat_store.h"
#include "db/database.h"
#include "db/migrations.h"
#include "db/repositories.h"
#include "test_support.h"
#include "util/text.h"

namespace vask::chat {
namespace {

class ChatStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = std::make_unique<db::Database>(dir.path() / "test.db");
    db::applyMigrations(*db);
    repos = db::makeSqliteRepositories(*db);
    for (auto* id : {&ann, &bob}) {
      db::User u;
      u.id = text::newUuid();
      u.email = u.id + "@example.com";
      u.createdAt = 1;
      ASSERT_TRUE(repos.users->create(u, u.email, 1));
      *id = u.id;
    }
    store = makeSqliteChatStore(*db);
  }

  vask::testing::TempDir dir;
  std::unique_ptr<db::Database> db;
  db::Repositories repos;
  std::unique_ptr<ChatStore> store;
  std::string ann, bob;
};

TEST_F(ChatStoreTest, AQuestionAndItsAnswerAreStoredOncePerRequestId) {
  const auto first = store->recordQuestion(ann, "r1", std::nullopt, "How is NVDA?", "How is NVDA?", 10);
  ASSERT_TRUE(first && first->stored);
  // A retry finds the question where it went, even when it names no conversation or another one.
  const auto retry = store->recordQuestion(ann, "r1", std::nullopt, "How is NVDA?", "How is NVDA?", 20);
  ASSERT_TRUE(retry);
  EXPECT_FALSE(retry->stored);
  EXPECT_EQ(retry->conversationId, first->conversationId);
  EXPECT_FALSE(retry->answer);

  // Two attempts finish: the first answer stays and the second is told about it.
  const auto a1 = store->recordAnswer(ann, "r1", first->conversationId, "Up 1%.", "{}", 30);
  const auto a2 = store->recordAnswer(ann, "r1", first->conversationId, "Up 2%.", "{}", 40);
  ASSERT_TRUE(a1 && a2);
  EXPECT_EQ(a2->id, a1->id);
  EXPECT_EQ(a2->content, "Up 1%.");
  EXPECT_EQ(store->recordQuestion(ann, "r1", std::nullopt, "How is NVDA?", "t", 50)->answer->id, a1->id);

  const auto conv = store->find(ann, first->conversationId);
  ASSERT_TRUE(conv);
  ASSERT_EQ(conv->messages.size(), 2u);
  EXPECT_EQ(conv->summary.title, "How is NVDA?");
  EXPECT_EQ(conv->summary.updatedAt, 30);
  // The same request id from another user is another question.
  EXPECT_TRUE(store->recordQuestion(bob, "r1", std::nullopt, "Hi", "Hi", 60)->stored);
}

TEST_F(ChatStoreTest, ConversationsAreInvisibleToOtherUsers) {
  const auto mine = store->create(ann, std::nullopt, 10);
  EXPECT_FALSE(store->recordQuestion(bob, "r2", mine.id, "Hi", "Hi", 20));
  EXPECT_FALSE(store->find(bob, mine.id));
  EXPECT_FALSE(store->rename(bob, mine.id, "Taken", 30));
  EXPECT_FALSE(store->remove(bob, mine.id));
  EXPECT_TRUE(store->list(bob, 30, 0).empty());
  EXPECT_EQ(store->count(ann), 1);

  // An answer for a conversation deleted meanwhile is dropped.
  const auto q = store->recordQuestion(ann, "r3", mine.id, "Hi", "Hi", 40);
  ASSERT_TRUE(store->remove(ann, mine.id));
  EXPECT_FALSE(store->recordAnswer(ann, "r3", q->conversationId, "Hello", "{}", 50));
  EXPECT_EQ(store->count(ann), 0);
}

TEST_F(ChatStoreTest, ListsMostRecentlyUpdatedFirstWithTheirLastMessage) {
  const auto older = store->create(ann, std::string("Older"), 10);
  const auto newer = store->create(ann, std::nullopt, 20);
  store->recordQuestion(ann, "r4", older.id, "Back to this one", "ignored", 30);
  const auto list = store->list(ann, 30, 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, older.id);
  EXPECT_EQ(list[0].title, "Older") << "an existing title is kept";
  EXPECT_EQ(list[0].lastMessage, "Back to this one");
  EXPECT_EQ(list[1].id, newer.id);
  EXPECT_FALSE(list[1].lastMessage);
  EXPECT_EQ(store->list(ann, 1, 1)[0].id, newer.id);
}

}  // namespace
}  // namespace vask::chat
