/*
 * Moves stores from the earlier layout in two phases. Old files first gather in
 * "stores.migrating/", and then one rename of that folder makes "stores/" appear with all of them.
 * A start interrupted midway finds no "stores/" and resumes gathering into the existing folder.
 */
#include "store/store_folder.h"

#include <stdexcept>
#include <system_error>
#include <variant>

#include "store/store_path.h"

namespace vask::store {

namespace fs = std::filesystem;

namespace {

// A store file of an earlier version: a valid store name ending in ".json", a plain file.
bool isOldStoreFile(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return false;
  const std::string name = entry.path().filename().string();
  return name.ends_with(".json") && std::holds_alternative<std::string>(validateStoreName(name));
}

}  // namespace

fs::path prepareStoreFolder(const fs::path& dataDir) {
  const fs::path stores = dataDir / "stores";
  std::error_code ec;
  // symlink_status means a symbolic link named "stores" does not count as the folder.
  if (fs::is_directory(fs::symlink_status(stores, ec))) return stores;

  const fs::path gathering = dataDir / "stores.migrating";
  if (!fs::is_directory(fs::symlink_status(gathering, ec))) {
    fs::create_directories(gathering, ec);
    if (ec) throw std::runtime_error("cannot create the stores' folder: " + ec.message());
  }
  // The folder is restricted to its owner before any store moves in, and the rename to "stores/"
  // keeps that mode.
  fs::permissions(gathering, fs::perms::owner_all, fs::perm_options::replace, ec);
  // Errors reading the data folder land in ec and are thrown after the loop. Entries that fail
  // isOldStoreFile, such as symbolic links, stay where they are.
  for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
    if (!isOldStoreFile(entry)) continue;
    const fs::path target = gathering / entry.path().filename();
    std::error_code moveError;
    // A file already moved by an interrupted start wins over nothing: never overwrite it.
    if (fs::exists(fs::symlink_status(target, moveError))) continue;
    fs::rename(entry.path(), target, moveError);
    if (moveError) throw std::runtime_error("cannot move store " + entry.path().filename().string() + ": " + moveError.message());
  }
  if (ec) throw std::runtime_error("cannot read the data folder: " + ec.message());
  fs::rename(gathering, stores, ec);
  if (ec) throw std::runtime_error("cannot create the stores' folder: " + ec.message());
  return stores;
}

}  // namespace vask::store
