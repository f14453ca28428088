/*
 * Keeps a store's entries in a map alongside the JSON size each entry adds, so set can refuse
 * growth past kMaxStoreBytes before anything is stored. It also converts whole stores to and from
 * the file form. parseStoreFile checks size, nesting depth and each field's type before reading
 * the contents. It then loads entries through set, so the same bound applies to loaded files, and
 * serializeStoreFile writes the same form back.
 */
#include "store/store_document.h"

#include <stdexcept>

#include "bridge/json_depth.h"

namespace vask::store {

std::string dumpJson(const nlohmann::json& value) {
  // Compact output (indent -1) with non-ASCII characters left unescaped. Invalid UTF-8 becomes the
  // replacement character instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Example: key "a" with value 1 counts 3 + 1 + 2 = 6 bytes. The outer braces and the envelope
// fields are not counted, which is why the total is approximate.
std::size_t StoreEntries::entryBytes(const std::string& key, const nlohmann::json& value) {
  // "key":value, — quotes, colon and comma around the two texts.
  return dumpJson(key).size() + dumpJson(value).size() + 2;
}

const nlohmann::json* StoreEntries::find(const std::string& key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void StoreEntries::set(const std::string& key, nlohmann::json value) {
  const std::size_t added = entryBytes(key, value);
  const auto old = entryBytes_.find(key);
  const std::size_t removed = old == entryBytes_.end() ? 0 : old->second;
  // Replacing a key subtracts its old share first. The check runs before either map changes, so a
  // refused set leaves the entries as they were.
  const std::size_t next = bytes_ - removed + added;
  if (next > kMaxStoreBytes) {
    throw std::length_error("the store would grow to " + std::to_string(next) + " bytes; the limit is " +
                            std::to_string(kMaxStoreBytes));
  }
  values_[key] = std::move(value);
  entryBytes_[key] = added;
  bytes_ = next;
}

bool StoreEntries::erase(const std::string& key) {
  // entryBytes_ holds the same keys as values_, so it alone decides whether the key exists.
  const auto it = entryBytes_.find(key);
  if (it == entryBytes_.end()) return false;
  bytes_ -= it->second;
  entryBytes_.erase(it);
  values_.erase(key);
  return true;
}

void StoreEntries::clear() {
  values_.clear();
  entryBytes_.clear();
  bytes_ = 0;
}

std::variant<StoreFile, StoreFileError> parseStoreFile(std::string_view bytes) {
  if (bytes.size() > kMaxStoreBytes) {
    return StoreFileError{"the file is " + std::to_string(bytes.size()) + " bytes; the limit is " +
                          std::to_string(kMaxStoreBytes)};
  }
  // The depth check runs on the raw text, so a deeply nested file is refused without being parsed.
  if (bridge::jsonNestsDeeperThan(bytes)) return StoreFileError{"the file nests values too deeply"};
  // With exceptions disabled, bad input yields a discarded value instead of throwing.
  const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded()) return StoreFileError{"the file is not valid JSON (truncated or damaged)"};
  // Every field is type-checked before it is read: the file may have been edited by hand or damaged.
  const auto version = doc.is_object() ? doc.find("vaskStore") : doc.end();
  if (!doc.is_object() || version == doc.end() || !version->is_number_integer() || *version != 1) {
    return StoreFileError{"the file is not a store of this version"};
  }
  const auto entries = doc.find("entries");
  if (entries == doc.end() || !entries->is_object()) return StoreFileError{"the file has no entries object"};
  StoreFile out;
  const auto where = doc.find("secrets");
  // A missing, non-string or unknown "secrets" value reads as None rather than as an error.
  const std::string secrets = where != doc.end() && where->is_string() ? where->get<std::string>() : "";
  out.secrets = secrets == "keychain" ? SecretsLocation::Keychain
                : secrets == "file"   ? SecretsLocation::File
                                      : SecretsLocation::None;
  try {
    // Each entry goes through set, so the bound is applied again to the entry sizes. A thrown
    // length_error becomes a file error.
    for (const auto& [key, value] : entries->items()) out.entries.set(key, value);
  } catch (const std::length_error& e) {
    return StoreFileError{e.what()};
  }
  return out;
}

std::string serializeStoreFile(const StoreEntries& entries, SecretsLocation secrets) {
  nlohmann::json doc = {{"vaskStore", 1}};
  // None writes no "secrets" field, which matches the reader's default.
  if (secrets == SecretsLocation::Keychain) doc["secrets"] = "keychain";
  if (secrets == SecretsLocation::File) doc["secrets"] = "file";
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : entries.all()) values[key] = value;
  doc["entries"] = std::move(values);
  return dumpJson(doc) + "\n";
}

}  // namespace vask::store
