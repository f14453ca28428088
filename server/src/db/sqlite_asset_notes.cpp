/*
 * Stores per-user notes about a symbol in the asset_notes table and exposes them through
 * AssetNoteRepository. Every statement filters on both id and user_id, so a note owned by someone
 * else behaves exactly like a missing one. Reads run through db_.read and changes through
 * db_.write. update and togglePin run their UPDATE, then re-read the row with findIn on the same
 * connection, so callers get the stored values rather than their own inputs. The class sits in an
 * anonymous namespace and is reached only through makeSqliteAssetNoteRepository.
 */
#include "db/asset_note_repository.h"
#include "db/database.h"

namespace vask::db {

namespace {

constexpr const char* kColumns = "id, user_id, symbol, content, pinned, created_at, updated_at";

// Reads columns by position, so indices 0 to 6 must match the order in kColumns; any nonzero
// pinned value becomes true.
AssetNote readNote(Statement& st) {
  AssetNote n;
  n.id = st.getText(0);
  n.userId = st.getText(1);
  n.symbol = st.getText(2);
  n.content = st.getText(3);
  n.pinned = st.getInt(4) != 0;
  n.createdAt = st.getInt(5);
  n.updatedAt = st.getInt(6);
  return n;
}

std::optional<AssetNote> findIn(Connection& c, const std::string& userId, const std::string& id) {
  auto st = c.prepare(std::string("SELECT ") + kColumns + " FROM asset_notes WHERE id = ? AND user_id = ?");
  st.bindAll(id, userId);
  if (!st.step()) return std::nullopt;
  return readNote(st);
}

class SqliteAssetNoteRepository final : public AssetNoteRepository {
public:
  explicit SqliteAssetNoteRepository(Database& db) : db_(db) {}

  std::vector<AssetNote> list(const std::string& userId, const std::optional<std::string>& symbol, std::size_t limit,
                              std::size_t offset) override {
    return db_.read([&](Connection& c) {
      auto st = c.prepare(std::string("SELECT ") + kColumns +
                          " FROM asset_notes WHERE user_id = ? AND (? IS NULL OR symbol = ?)"
                          " ORDER BY pinned DESC, created_at DESC, id DESC LIMIT ? OFFSET ?");
      // symbol fills two placeholders: with no symbol both are NULL and the filter passes every
      // row, otherwise rows must equal it. Example: limit 20 and offset 40 give the third page,
      // pinned notes first, then newest created_at, with id breaking ties.
      st.bindAll(userId, symbol, symbol, static_cast<std::int64_t>(limit), static_cast<std::int64_t>(offset));
      std::vector<AssetNote> out;
      while (st.step()) out.push_back(readNote(st));
      return out;
    });
  }

  void create(const AssetNote& n) override {
    db_.write([&](Connection& c) {
      c.prepare("INSERT INTO asset_notes(id, user_id, symbol, content, pinned, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
          .bindAll(n.id, n.userId, n.symbol, n.content, static_cast<std::int64_t>(n.pinned), n.createdAt, n.updatedAt)
          .run();
    });
  }

  std::optional<AssetNote> find(const std::string& userId, const std::string& id) override {
    return db_.read([&](Connection& c) { return findIn(c, userId, id); });
  }

  std::optional<AssetNote> update(const std::string& userId, const std::string& id,
                                  const std::optional<std::string>& content, std::optional<bool> pinned,
                                  std::int64_t now) override {
    return db_.write([&](Connection& c) -> std::optional<AssetNote> {
      std::optional<std::int64_t> pin;
      // An absent content or pinned binds NULL, which coalesce replaces with the current column
      // value, so only supplied fields change while updated_at always becomes now.
      if (pinned) pin = *pinned ? 1 : 0;
      c.prepare("UPDATE asset_notes SET content = coalesce(?, content), pinned = coalesce(?, pinned), updated_at = ?"
                " WHERE id = ? AND user_id = ?")
          .bindAll(content, pin, now, id, userId)
          .run();
      if (c.changes() != 1) return std::nullopt;
      return findIn(c, userId, id);
    });
  }

  std::optional<AssetNote> togglePin(const std::string& userId, const std::string& id, std::int64_t now) override {
    return db_.write([&](Connection& c) -> std::optional<AssetNote> {
      // 1 - pinned turns 0 into 1 and 1 into 0 in one statement, with no prior read of the value.
      c.prepare("UPDATE asset_notes SET pinned = 1 - pinned, updated_at = ? WHERE id = ? AND user_id = ?")
          .bindAll(now, id, userId)
          .run();
      if (c.changes() != 1) return std::nullopt;
      return findIn(c, userId, id);
    });
  }

  bool remove(const std::string& userId, const std::string& id) override {
    return db_.write([&](Connection& c) {
      c.prepare("DELETE FROM asset_notes WHERE id = ? AND user_id = ?").bindAll(id, userId).run();
      return c.changes() == 1;
    });
  }

private:
  Database& db_;
};

}  // namespace

std::unique_ptr<AssetNoteRepository> makeSqliteAssetNoteRepository(Database& db) {
  return std::make_unique<SqliteAssetNoteRepository>(db);
}

}  // namespace vask::db
