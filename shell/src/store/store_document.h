#pragma once
// The on-disk form of one store and its in-memory entries, with the size bound. Pure logic.
//
// File: {"vaskStore":1,"secrets":"keychain"|"file","entries":{key: value, ...}}. "secrets" says
// where the values of secret keys live: "keychain" (not in this file) or "file" (written here,
// because no credential store answered). A store without secret keys leaves it out.
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vask::store {

inline constexpr std::size_t kMaxStoreBytes = 8 * 1024 * 1024;

enum class SecretsLocation { None, Keychain, File };

// Keys and values of one store; keeps the size the file would have, so a write that would
// exceed the bound is refused when it is made, not when the file is saved.
class StoreEntries {
 public:
  const nlohmann::json* find(const std::string& key) const;
  bool contains(const std::string& key) const { return values_.count(key) != 0; }
  // Throws std::length_error when the store would grow past kMaxStoreBytes.
  void set(const std::string& key, nlohmann::json value);
  bool erase(const std::string& key);
  void clear();
  std::size_t size() const { return values_.size(); }
  std::size_t approximateBytes() const { return bytes_; }
  const std::map<std::string, nlohmann::json>& all() const { return values_; }
  bool operator==(const StoreEntries& other) const { return values_ == other.values_; }

 private:
  static std::size_t entryBytes(const std::string& key, const nlohmann::json& value);
  std::map<std::string, nlohmann::json> values_;
  std::map<std::string, std::size_t> entryBytes_;
  std::size_t bytes_ = 0;
};

struct StoreFile {
  StoreEntries entries;
  SecretsLocation secrets = SecretsLocation::None;
};

struct StoreFileError {
  std::string message;
};

std::variant<StoreFile, StoreFileError> parseStoreFile(std::string_view bytes);
std::string serializeStoreFile(const StoreEntries& entries, SecretsLocation secrets);

// JSON text of a value, invalid UTF-8 replaced rather than thrown on.
std::string dumpJson(const nlohmann::json& value);

}  // namespace vask::store
