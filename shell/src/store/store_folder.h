#pragma once
// Stores live in "stores/" of the application's data folder, apart from the web engine's
// profiles, crash reports and downloaded updates. Earlier versions kept them at the top of the
// data folder: their files move over once, on the first start that finds no "stores/".
#include <filesystem>
#include <string>

namespace vask::store {

// The stores' folder for `dataDir`, created (owner only) and filled from the old place when it is
// not there yet. The move survives an interruption: files gather in "stores.migrating/", which
// becomes "stores/" only when all are in. Throws std::runtime_error when the folder cannot be made.
std::filesystem::path prepareStoreFolder(const std::filesystem::path& dataDir);

}  // namespace vask::store
