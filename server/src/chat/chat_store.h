// Storage of chat conversations and their messages, always scoped to one user:
// another user's conversation is indistinguishable from one that does not exist.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vask::db {
class Database;
}

namespace vask::chat {

struct ConversationSummary {
  std::string id;
  std::optional<std::string> title;
  std::optional<std::string> lastMessage;  // content of the latest message
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
  std::int64_t messageCount = 0;
};

struct StoredMessage {
  std::string id;
  std::string role;  // "USER", "ASSISTANT" or "SYSTEM"
  std::string content;
  std::optional<std::string> answer;  // answers: JSON of steps, sources, chart, suggestions, metadata
  std::int64_t createdAt = 0;
};

struct Conversation {
  ConversationSummary summary;
  std::vector<StoredMessage> messages;  // oldest first
};

// What storing a question found: where it lives and whether an answer already exists.
struct QuestionRecord {
  std::string conversationId;
  std::string questionId;
  bool stored = false;                  // false: the same request id was stored before (a retry)
  std::optional<StoredMessage> answer;  // the stored answer of an earlier attempt
};

class ChatStore {
public:
  virtual ~ChatStore() = default;

  virtual ConversationSummary create(const std::string& userId, const std::optional<std::string>& title,
                                     std::int64_t now) = 0;
  // Most recently updated first.
  virtual std::vector<ConversationSummary> list(const std::string& userId, int limit, int offset) = 0;
  virtual std::int64_t count(const std::string& userId) = 0;
  virtual std::optional<Conversation> find(const std::string& userId, const std::string& id) = 0;
  virtual std::optional<ConversationSummary> rename(const std::string& userId, const std::string& id,
                                                    const std::string& title, std::int64_t now) = 0;
  // False when the user has no such conversation.
  virtual bool remove(const std::string& userId, const std::string& id) = 0;

  // Stores a question once per (user, request id). With no conversation id a conversation is
  // created (titled `newTitle`); a conversation without a title takes `newTitle`. Nullopt when
  // the conversation id is not one of the user's.
  virtual std::optional<QuestionRecord> recordQuestion(const std::string& userId, const std::string& requestId,
                                                       const std::optional<std::string>& conversationId,
                                                       const std::string& content, const std::string& newTitle,
                                                       std::int64_t now) = 0;
  // Stores the answer to a question once per (user, request id) and returns it as stored: the
  // answer already there when another attempt got there first. Nullopt when the conversation has
  // been deleted meanwhile.
  virtual std::optional<StoredMessage> recordAnswer(const std::string& userId, const std::string& requestId,
                                                    const std::string& conversationId, const std::string& content,
                                                    const std::string& answerJson, std::int64_t now) = 0;
};

std::unique_ptr<ChatStore> makeSqliteChatStore(db::Database& db);

}  // namespace vask::chat
