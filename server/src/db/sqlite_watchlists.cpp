// SQLite implementation of the watchlist repository (tables of the "watchlists and folders"
// migration). Every statement names the owner, so another user's ids behave as unknown ones.
#include <unordered_map>

#include "db/database.h"
#include "db/watchlist_repository.h"
#include "util/text.h"

namespace vask::db {

namespace {

// `rowid` breaks ties between equal positions, so items that share a position keep a stable order.
std::vector<WatchlistItemRow> itemsOf(Connection& c, const std::string& listId) {
  auto st = c.prepare("SELECT id, symbol, asset_type FROM watchlist_items WHERE watchlist_id = ? ORDER BY position, rowid");
  st.bind(1, listId);
  std::vector<WatchlistItemRow> items;
  while (st.step()) items.push_back({st.getText(0), st.getText(1), st.getText(2)});
  return items;
}

// Filtering on `user_id` makes another user's list read as missing. Write paths use this as their
// ownership check before changing anything.
std::optional<WatchlistRow> listIn(Connection& c, const std::string& userId, const std::string& id) {
  auto st = c.prepare("SELECT id, name, revision, created_at FROM watchlists WHERE id = ? AND user_id = ?");
  st.bindAll(id, userId);
  if (!st.step()) return std::nullopt;
  WatchlistRow row{st.getText(0), st.getText(1), st.getInt(2), st.getInt(3), {}};
  row.items = itemsOf(c, row.id);
  return row;
}

// `exceptId` leaves the list itself out of the check. `create` passes "", so every list of the
// user counts.
bool nameTaken(Connection& c, const std::string& userId, const std::string& nameKey, const std::string& exceptId) {
  auto st = c.prepare("SELECT 1 FROM watchlists WHERE user_id = ? AND name_key = ? AND id <> ?");
  st.bindAll(userId, nameKey, exceptId);
  return st.step();
}

// Not scoped by user: callers have already confirmed ownership through `listIn`, or by a delete
// that filtered on `user_id`.
void bumpRevision(Connection& c, const std::string& listId) {
  c.prepare("UPDATE watchlists SET revision = revision + 1 WHERE id = ?").bind(1, listId).run();
}

// Runs a one-parameter aggregate. An aggregate without GROUP BY yields one row even when nothing
// matches, which is why the result of `step()` is not checked.
std::int64_t countWhere(Connection& c, const std::string& sql, const std::string& arg) {
  auto st = c.prepare(sql);
  st.bind(1, arg);
  st.step();
  return st.getInt(0);
}

// A user with no stored tree gets the default `FolderTreeRow`: "[]" at version 0.
FolderTreeRow foldersIn(Connection& c, const std::string& userId) {
  auto st = c.prepare("SELECT tree, version FROM watchlist_folders WHERE user_id = ?");
  st.bind(1, userId);
  if (!st.step()) return {};
  return {st.getText(0), st.getInt(1)};
}

class SqliteWatchlistRepository final : public WatchlistRepository {
public:
  explicit SqliteWatchlistRepository(Database& db) : db_(db) {}

  // Uses two queries whatever the number of lists: the lists, then all of the user's items. Items
  // come sorted by `watchlist_id`, then position and `rowid`, so each list receives its items in
  // display order.
  std::vector<WatchlistRow> all(const std::string& userId) override {
    return db_.read([&](Connection& c) {
      std::vector<WatchlistRow> lists;
      std::unordered_map<std::string, std::size_t> index;
      auto st = c.prepare(
          "SELECT id, name, revision, created_at FROM watchlists WHERE user_id = ? ORDER BY created_at, rowid");
      st.bind(1, userId);
      while (st.step()) {
        // The index is recorded before `push_back`, so `lists.size()` is the slot the row is about
        // to take.
        index[st.getText(0)] = lists.size();
        lists.push_back({st.getText(0), st.getText(1), st.getInt(2), st.getInt(3), {}});
      }
      // One pass over the user's items instead of one query per list.
      auto items = c.prepare(
          "SELECT watchlist_id, id, symbol, asset_type FROM watchlist_items WHERE user_id = ? "
          "ORDER BY watchlist_id, position, rowid");
      items.bind(1, userId);
      while (items.step()) {
        const auto it = index.find(items.getText(0));
        // Items whose list was not returned by the first query are skipped.
        if (it == index.end()) continue;
        lists[it->second].items.push_back({items.getText(1), items.getText(2), items.getText(3)});
      }
      return lists;
    });
  }

  std::optional<WatchlistRow> find(const std::string& userId, const std::string& id) override {
    return db_.read([&](Connection& c) { return listIn(c, userId, id); });
  }

  ListResult create(const std::string& userId, const std::string& name, const std::string& nameKey, std::int64_t now,
                    const WatchlistLimits& limits) override {
    return db_.write([&](Connection& c) -> ListResult {
      // The name conflict is checked before the limit. For example, with `maxLists` = 100 and 100
      // lists already stored, a free name gets `LimitReached`.
      if (nameTaken(c, userId, nameKey, "")) return {Outcome::NameTaken, std::nullopt};
      if (countWhere(c, "SELECT count(*) FROM watchlists WHERE user_id = ?", userId) >=
          static_cast<std::int64_t>(limits.maxLists))
        return {Outcome::LimitReached, std::nullopt};
      // A new list starts at revision 1 with no items, matching the values in the INSERT.
      WatchlistRow row{text::newUuid(), name, 1, now, {}};
      c.prepare("INSERT INTO watchlists(id, user_id, name, name_key, revision, created_at) VALUES (?, ?, ?, ?, 1, ?)")
          .bindAll(row.id, userId, name, nameKey, now)
          .run();
      return {Outcome::Done, row};
    });
  }

  ListResult rename(const std::string& userId, const std::string& id, const std::string& name,
                    const std::string& nameKey) override {
    return db_.write([&](Connection& c) -> ListResult {
      auto current = listIn(c, userId, id);
      if (!current) return {Outcome::NotFound, std::nullopt};
      // Because the list is excluded from the check, a change of case only (same `nameKey`) is
      // allowed.
      if (nameTaken(c, userId, nameKey, id)) return {Outcome::NameTaken, std::nullopt};
      // An identical name returns the stored row without a write or a revision bump.
      if (current->name == name) return {Outcome::Done, current};
      c.prepare("UPDATE watchlists SET name = ?, name_key = ?, revision = revision + 1 WHERE id = ?")
          .bindAll(name, nameKey, id)
          .run();
      // The list is read again so the caller sees the raised revision.
      return {Outcome::Done, listIn(c, userId, id)};
    });
  }

  bool remove(const std::string& userId, const std::string& id) override {
    return db_.write([&](Connection& c) {
      c.prepare("DELETE FROM watchlist_items WHERE watchlist_id = ? AND user_id = ?").bindAll(id, userId).run();
      c.prepare("DELETE FROM watchlists WHERE id = ? AND user_id = ?").bindAll(id, userId).run();
      // `changes()` reflects only the last statement, the list delete. An unknown list, or another
      // user's, deletes nothing and returns false.
      return c.changes() > 0;
    });
  }

  ItemResult addItem(const std::string& userId, const std::string& listId, const std::string& symbol,
                     const std::string& assetType, std::int64_t now, const WatchlistLimits& limits) override {
    return db_.write([&](Connection& c) -> ItemResult {
      // The duplicate check matches `symbol` exactly, so symbols must already be normalized by the
      // caller. `AlreadyThere` changes nothing, not even the revision.
      if (!listIn(c, userId, listId)) return {Outcome::NotFound, std::nullopt};
      auto existing = c.prepare("SELECT id, symbol, asset_type FROM watchlist_items WHERE watchlist_id = ? AND symbol = ?");
      existing.bindAll(listId, symbol);
      if (existing.step())
        return {Outcome::AlreadyThere, WatchlistItemRow{existing.getText(0), existing.getText(1), existing.getText(2)}};
      if (countWhere(c, "SELECT count(*) FROM watchlist_items WHERE watchlist_id = ?", listId) >=
          static_cast<std::int64_t>(limits.maxItems))
        return {Outcome::LimitReached, std::nullopt};
      // The new position is the highest stored position plus one, and -1 via `coalesce` makes the
      // first item 0. Example: positions 0, 1 and 5 give 6.
      const auto position = countWhere(c, "SELECT coalesce(max(position), -1) + 1 FROM watchlist_items WHERE watchlist_id = ?", listId);
      WatchlistItemRow item{text::newUuid(), symbol, assetType};
      c.prepare(
           "INSERT INTO watchlist_items(id, watchlist_id, user_id, symbol, asset_type, position, created_at) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)")
          .bindAll(item.id, listId, userId, symbol, assetType, position, now)
          .run();
      bumpRevision(c, listId);
      return {Outcome::Done, item};
    });
  }

  bool removeItem(const std::string& userId, const std::string& listId, const std::string& itemId) override {
    return db_.write([&](Connection& c) {
      c.prepare("DELETE FROM watchlist_items WHERE id = ? AND watchlist_id = ? AND user_id = ?")
          .bindAll(itemId, listId, userId)
          .run();
      // The revision is raised only when a row was actually deleted.
      if (c.changes() == 0) return false;
      bumpRevision(c, listId);
      return true;
    });
  }

  std::optional<WatchlistRow> reorder(const std::string& userId, const std::string& listId,
                                      const std::vector<std::string>& symbols) override {
    return db_.write([&](Connection& c) -> std::optional<WatchlistRow> {
      auto list = listIn(c, userId, listId);
      if (!list) return std::nullopt;
      // The pointers point into `list->items`, which stays alive in `list` until the end of the
      // lambda. A pointer set to nullptr marks a symbol already placed.
      std::unordered_map<std::string, const WatchlistItemRow*> bySymbol;
      for (const auto& item : list->items) bySymbol[item.symbol] = &item;
      std::vector<const WatchlistItemRow*> order;
      // Example: items [A, B, C] with symbols [C, X, C] give the order C, A, B. X is unknown and
      // the second C is a repeat, so both are skipped.
      for (const auto& symbol : symbols) {
        auto it = bySymbol.find(symbol);
        if (it == bySymbol.end() || it->second == nullptr) continue;  // unknown or named twice
        order.push_back(it->second);
        it->second = nullptr;
      }
      for (const auto& item : list->items)
        if (bySymbol[item.symbol] != nullptr) order.push_back(&item);
      bool changed = false;
      for (std::size_t i = 0; i < order.size(); ++i) changed = changed || order[i]->id != list->items[i].id;
      // An unchanged order returns without writes or a revision bump.
      if (!changed) return list;
      // All positions are rewritten as 0 to n-1, which also closes any gaps left by removed items.
      for (std::size_t i = 0; i < order.size(); ++i)
        c.prepare("UPDATE watchlist_items SET position = ? WHERE id = ?")
            .bindAll(static_cast<std::int64_t>(i), order[i]->id)
            .run();
      bumpRevision(c, listId);
      return listIn(c, userId, listId);
    });
  }

  FolderTreeRow folders(const std::string& userId) override {
    return db_.read([&](Connection& c) { return foldersIn(c, userId); });
  }

  // Provides optimistic concurrency. Without `ifMatch` the tree is stored unconditionally.
  // Example: stored version 3 and `ifMatch` 2 give `stale` with the current tree and no write. A
  // user with no row is at version 0, so `ifMatch` 0 matches and the first store becomes version
  // 1.
  FolderResult replaceFolders(const std::string& userId, const std::string& treeJson,
                              std::optional<std::int64_t> ifMatch, std::int64_t now) override {
    return db_.write([&](Connection& c) -> FolderResult {
      const auto current = foldersIn(c, userId);
      if (ifMatch && *ifMatch != current.version) return {true, current};
      const std::int64_t version = current.version + 1;
      c.prepare(
           "INSERT INTO watchlist_folders(user_id, tree, version, updated_at) VALUES (?, ?, ?, ?) "
           "ON CONFLICT(user_id) DO UPDATE SET tree = excluded.tree, version = excluded.version, "
           "updated_at = excluded.updated_at")
          .bindAll(userId, treeJson, version, now)
          .run();
      return {false, {treeJson, version}};
    });
  }

private:
  // A reference: the `Database` must outlive the repository.
  Database& db_;
};

}  // namespace

std::unique_ptr<WatchlistRepository> makeSqliteWatchlistRepository(Database& db) {
  return std::make_unique<SqliteWatchlistRepository>(db);
}

}  // namespace vask::db
