// SQLite implementation of the chat store (tables from the "chat conversations" migration).
#include "chat/chat_store.h"

#include "db/database.h"
#include "util/text.h"

namespace vask::chat {

namespace {

using db::Connection;
using db::Statement;

// The summary query shared by every read of a conversation's header. Its columns 0 to 5 are the
// id, the title, the created and updated times, the message count and the content of the message
// with the highest seq. Callers append their own WHERE clause, which is why the string ends with a
// space.
constexpr const char* kSummarySelect =
    "SELECT c.id, c.title, c.created_at, c.updated_at, "
    "(SELECT count(*) FROM chat_messages m WHERE m.conversation_id = c.id), "
    "(SELECT m.content FROM chat_messages m WHERE m.conversation_id = c.id ORDER BY m.seq DESC LIMIT 1) "
    "FROM chat_conversations c ";

// Maps one kSummarySelect row by column position. Title and last message are read as nullable,
// since a conversation with no messages has no last message; the other columns are read as not
// null.
ConversationSummary readSummary(const Statement& st) {
  ConversationSummary s;
  s.id = st.getText(0);
  s.title = st.getTextOrNull(1);
  s.createdAt = st.getInt(2);
  s.updatedAt = st.getInt(3);
  s.messageCount = st.getInt(4);
  s.lastMessage = st.getTextOrNull(5);
  return s;
}

// Returns nothing both when the id does not exist and when it belongs to another user, so callers
// cannot tell the two cases apart. Values are bound in WHERE-clause order: id first, then user.
std::optional<ConversationSummary> summaryIn(Connection& c, const std::string& userId, const std::string& id) {
  auto st = c.prepare(std::string(kSummarySelect) + "WHERE c.id = ? AND c.user_id = ?");
  st.bindAll(id, userId);
  if (!st.step()) return std::nullopt;
  return readSummary(st);
}

// Existence check scoped to the user. It runs before each write below that names an existing
// conversation by id.
bool ownsConversation(Connection& c, const std::string& userId, const std::string& id) {
  auto st = c.prepare("SELECT 1 FROM chat_conversations WHERE id = ? AND user_id = ?");
  st.bindAll(id, userId);
  return st.step();
}

// Next position in a conversation is one past the highest seq. An empty conversation gets 1,
// because coalesce turns the null max into 0. Callers read it and insert with it inside the same
// db_.write callback.
std::int64_t nextSeq(Connection& c, const std::string& conversationId) {
  auto st = c.prepare("SELECT coalesce(max(seq), 0) + 1 FROM chat_messages WHERE conversation_id = ?");
  st.bind(1, conversationId);
  st.step();
  return st.getInt(0);
}

// Finds what an earlier attempt with this request id stored. Lookup is by user, request id and
// role, so a question and its answer are found separately.
std::optional<StoredMessage> messageByRequest(Connection& c, const std::string& userId, const std::string& requestId,
                                              const char* role) {
  auto st = c.prepare(
      "SELECT id, role, content, answer, created_at FROM chat_messages "
      "WHERE user_id = ? AND request_id = ? AND role = ?");
  st.bindAll(userId, requestId, std::string(role));
  if (!st.step()) return std::nullopt;
  return StoredMessage{st.getText(0), st.getText(1), st.getText(2), st.getTextOrNull(3), st.getInt(4)};
}

// Empty string when no USER message carries this request id.
std::string conversationOfRequest(Connection& c, const std::string& userId, const std::string& requestId) {
  auto st = c.prepare("SELECT conversation_id FROM chat_messages WHERE user_id = ? AND request_id = ? AND role = 'USER'");
  st.bindAll(userId, requestId);
  return st.step() ? st.getText(0) : std::string();
}

// Each method runs its queries inside one db_.read or db_.write callback. Every query is limited
// to userId's rows, either by its own WHERE clause or by an ownsConversation check done first.
class SqliteChatStore final : public ChatStore {
public:
  explicit SqliteChatStore(db::Database& db) : db_(db) {}

  // The id is generated here rather than by the database, so the returned summary is complete
  // without reading the row back. messageCount and lastMessage keep their defaults.
  ConversationSummary create(const std::string& userId, const std::optional<std::string>& title,
                             std::int64_t now) override {
    ConversationSummary s;
    s.id = text::newUuid();
    s.title = title;
    s.createdAt = s.updatedAt = now;
    db_.write([&](Connection& c) {
      c.prepare("INSERT INTO chat_conversations(id, user_id, title, created_at, updated_at) VALUES (?, ?, ?, ?, ?)")
          .bindAll(s.id, userId, title, now, now)
          .run();
    });
    return s;
  }

  // Most recently updated first. created_at and then id break ties, so consecutive pages with
  // growing offsets stay in a stable order.
  std::vector<ConversationSummary> list(const std::string& userId, int limit, int offset) override {
    return db_.read([&](Connection& c) {
      auto st = c.prepare(std::string(kSummarySelect) +
                          "WHERE c.user_id = ? ORDER BY c.updated_at DESC, c.created_at DESC, c.id LIMIT ? OFFSET ?");
      st.bindAll(userId, limit, offset);
      std::vector<ConversationSummary> out;
      while (st.step()) out.push_back(readSummary(st));
      return out;
    });
  }

  // Total for paging alongside list, using the same user filter.
  std::int64_t count(const std::string& userId) override {
    return db_.read([&](Connection& c) {
      auto st = c.prepare("SELECT count(*) FROM chat_conversations WHERE user_id = ?");
      st.bind(1, userId);
      st.step();
      return st.getInt(0);
    });
  }

  // The summary lookup doubles as the ownership check. Messages are read only after it finds the
  // conversation, in seq order, which is the order recordQuestion and recordAnswer appended them.
  std::optional<Conversation> find(const std::string& userId, const std::string& id) override {
    return db_.read([&](Connection& c) -> std::optional<Conversation> {
      auto summary = summaryIn(c, userId, id);
      if (!summary) return std::nullopt;
      Conversation conv{*summary, {}};
      auto st = c.prepare(
          "SELECT id, role, content, answer, created_at FROM chat_messages WHERE conversation_id = ? ORDER BY seq");
      st.bind(1, id);
      while (st.step())
        conv.messages.push_back({st.getText(0), st.getText(1), st.getText(2), st.getTextOrNull(3), st.getInt(4)});
      return conv;
    });
  }

  std::optional<ConversationSummary> rename(const std::string& userId, const std::string& id, const std::string& title,
                                            std::int64_t now) override {
    return db_.write([&](Connection& c) -> std::optional<ConversationSummary> {
      c.prepare("UPDATE chat_conversations SET title = ?, updated_at = ? WHERE id = ? AND user_id = ?")
          .bindAll(title, now, id, userId)
          .run();
      // changes() counts the rows the UPDATE touched, so 0 means no such conversation for this
      // user. On success the summary is re-read to return the stored count and last message.
      if (c.changes() == 0) return std::nullopt;
      return summaryIn(c, userId, id);
    });
  }

  // Returns false and deletes nothing when the user does not own the conversation. Otherwise
  // messages are removed first, then the conversation row, so no message rows remain for the
  // removed id.
  bool remove(const std::string& userId, const std::string& id) override {
    return db_.write([&](Connection& c) {
      if (!ownsConversation(c, userId, id)) return false;
      c.prepare("DELETE FROM chat_messages WHERE conversation_id = ?").bind(1, id).run();
      c.prepare("DELETE FROM chat_conversations WHERE id = ?").bind(1, id).run();
      return true;
    });
  }

  // Stores a question keyed by request id, in one of three ways. A request id seen before returns
  // the earlier conversation, question and any answer without writing, and leaves stored unset. A
  // given conversationId must be owned by the user, else nothing is returned. No conversationId
  // creates a conversation titled newTitle.
  std::optional<QuestionRecord> recordQuestion(const std::string& userId, const std::string& requestId,
                                               const std::optional<std::string>& conversationId,
                                               const std::string& content, const std::string& newTitle,
                                               std::int64_t now) override {
    return db_.write([&](Connection& c) -> std::optional<QuestionRecord> {
      QuestionRecord r;
      // A retry: the question is there already, in whatever conversation it went to first.
      if (auto existing = messageByRequest(c, userId, requestId, "USER")) {
        // The conversation comes from the stored question, not from conversationId. A retry that
        // names a different conversation therefore still reports the original one.
        r.conversationId = conversationOfRequest(c, userId, requestId);
        r.questionId = existing->id;
        r.answer = messageByRequest(c, userId, requestId, "ASSISTANT");
        return r;
      }
      if (conversationId) {
        if (!ownsConversation(c, userId, *conversationId)) return std::nullopt;
        r.conversationId = *conversationId;
        // coalesce fills in newTitle only when the conversation has no title, for example one made
        // by create without a title; an existing title is kept.
        c.prepare("UPDATE chat_conversations SET title = coalesce(title, ?), updated_at = ? WHERE id = ?")
            .bindAll(newTitle, now, r.conversationId)
            .run();
      } else {
        r.conversationId = text::newUuid();
        c.prepare("INSERT INTO chat_conversations(id, user_id, title, created_at, updated_at) VALUES (?, ?, ?, ?, ?)")
            .bindAll(r.conversationId, userId, newTitle, now, now)
            .run();
      }
      // nextSeq is evaluated while binding, after any conversation insert above. The first
      // question of a new conversation therefore gets seq 1.
      r.questionId = text::newUuid();
      c.prepare(
           "INSERT INTO chat_messages(id, conversation_id, user_id, seq, role, content, request_id, created_at) "
           "VALUES (?, ?, ?, ?, 'USER', ?, ?, ?)")
          .bindAll(r.questionId, r.conversationId, userId, nextSeq(c, r.conversationId), content, requestId, now)
          .run();
      r.stored = true;
      return r;
    });
  }

  // Idempotent like recordQuestion: a repeat with the same request id returns the first stored
  // answer unchanged, even if content differs. The duplicate check comes before the ownership
  // check.
  std::optional<StoredMessage> recordAnswer(const std::string& userId, const std::string& requestId,
                                            const std::string& conversationId, const std::string& content,
                                            const std::string& answerJson, std::int64_t now) override {
    return db_.write([&](Connection& c) -> std::optional<StoredMessage> {
      if (auto existing = messageByRequest(c, userId, requestId, "ASSISTANT")) return existing;
      if (!ownsConversation(c, userId, conversationId)) return std::nullopt;
      const std::string id = text::newUuid();
      c.prepare(
           "INSERT INTO chat_messages(id, conversation_id, user_id, seq, role, content, answer, request_id, created_at) "
           "VALUES (?, ?, ?, ?, 'ASSISTANT', ?, ?, ?, ?)")
          .bindAll(id, conversationId, userId, nextSeq(c, conversationId), content, answerJson, requestId, now)
          .run();
      // Bumping updated_at moves the conversation to the top of list once the answer is stored.
      c.prepare("UPDATE chat_conversations SET updated_at = ? WHERE id = ?").bindAll(now, conversationId).run();
      // Built from the inputs rather than read back from the row.
      return StoredMessage{id, "ASSISTANT", content, answerJson, now};
    });
  }

private:
  db::Database& db_;
};

}  // namespace

// The store keeps a reference to db, so db must outlive it.
std::unique_ptr<ChatStore> makeSqliteChatStore(db::Database& db) { return std::make_unique<SqliteChatStore>(db); }

}  // namespace vask::chat
