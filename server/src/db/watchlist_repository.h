// Storage of the user's watchlists, their items and the folder tree. Every call is scoped by the
// owner: another user's ids read as unknown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vask::db {

struct WatchlistItemRow {
  std::string id;
  std::string symbol;     // normalized, upper case
  std::string assetType;  // STOCK, CRYPTO, FOREX, COMMODITY
};

struct WatchlistRow {
  std::string id;
  std::string name;
  std::int64_t revision = 1;  // raised by every change to the list or its items
  std::int64_t createdAt = 0;
  std::vector<WatchlistItemRow> items;  // in display order
};

// The folder tree is stored whole, as the JSON array the client sends; `version` names it for
// ETag / If-Match.
struct FolderTreeRow {
  std::string treeJson = "[]";
  std::int64_t version = 0;
};

struct WatchlistLimits {
  std::size_t maxLists = 100;
  std::size_t maxItems = 1000;  // per list
};

class WatchlistRepository {
public:
  virtual ~WatchlistRepository() = default;

  // Oldest first, items in order.
  virtual std::vector<WatchlistRow> all(const std::string& userId) = 0;
  virtual std::optional<WatchlistRow> find(const std::string& userId, const std::string& id) = 0;

  enum class Outcome { Done, NotFound, NameTaken, LimitReached, AlreadyThere };

  struct ListResult {
    Outcome outcome = Outcome::Done;
    std::optional<WatchlistRow> list;
  };
  // `nameKey` is the case-folded name that must be unique per user.
  virtual ListResult create(const std::string& userId, const std::string& name, const std::string& nameKey,
                            std::int64_t now, const WatchlistLimits& limits) = 0;
  virtual ListResult rename(const std::string& userId, const std::string& id, const std::string& name,
                            const std::string& nameKey) = 0;
  // False when the list is unknown (or another user's).
  virtual bool remove(const std::string& userId, const std::string& id) = 0;

  struct ItemResult {
    Outcome outcome = Outcome::Done;  // Done: added; AlreadyThere: `item` is the existing row
    std::optional<WatchlistItemRow> item;
  };
  virtual ItemResult addItem(const std::string& userId, const std::string& listId, const std::string& symbol,
                             const std::string& assetType, std::int64_t now, const WatchlistLimits& limits) = 0;
  // False when the list or the item is unknown.
  virtual bool removeItem(const std::string& userId, const std::string& listId, const std::string& itemId) = 0;
  // Puts the named symbols first, in that order, the others after them in their current order;
  // symbols the list lacks are ignored. nullopt when the list is unknown.
  virtual std::optional<WatchlistRow> reorder(const std::string& userId, const std::string& listId,
                                              const std::vector<std::string>& symbols) = 0;

  virtual FolderTreeRow folders(const std::string& userId) = 0;
  struct FolderResult {
    bool stale = false;  // `ifMatch` named an older version: nothing was stored
    FolderTreeRow current;
  };
  virtual FolderResult replaceFolders(const std::string& userId, const std::string& treeJson,
                                      std::optional<std::int64_t> ifMatch, std::int64_t now) = 0;
};

}  // namespace vask::db
