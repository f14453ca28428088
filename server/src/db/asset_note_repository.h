// A user's notes per symbol (the asset panel's Notes section).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vask::db {

class Database;

struct AssetNote {
  std::string id;
  std::string userId;
  std::string symbol;  // upper case
  std::string content;
  bool pinned = false;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

class AssetNoteRepository {
public:
  virtual ~AssetNoteRepository() = default;
  // The owner's notes (of one symbol when given), pinned first, then newest; `offset` skips that many.
  virtual std::vector<AssetNote> list(const std::string& userId, const std::optional<std::string>& symbol,
                                      std::size_t limit, std::size_t offset) = 0;
  virtual void create(const AssetNote& note) = 0;
  // nullopt when the note is not the user's (or does not exist).
  virtual std::optional<AssetNote> find(const std::string& userId, const std::string& id) = 0;
  // Changes what is given; nullopt when the note is not the user's.
  virtual std::optional<AssetNote> update(const std::string& userId, const std::string& id,
                                          const std::optional<std::string>& content, std::optional<bool> pinned,
                                          std::int64_t now) = 0;
  // Flips the pin in one statement, so two toggles never read the same state.
  virtual std::optional<AssetNote> togglePin(const std::string& userId, const std::string& id, std::int64_t now) = 0;
  virtual bool remove(const std::string& userId, const std::string& id) = 0;
};

std::unique_ptr<AssetNoteRepository> makeSqliteAssetNoteRepository(Database& db);

}  // namespace vask::db
