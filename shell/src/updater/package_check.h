#pragma once
// Checks a downloaded package file against its minisign signature. Blocking file I/O: run it off
// the main thread.
#include <filesystem>
#include <optional>
#include <string>

#include "updater/minisign.h"

namespace vask::updater {

// Nullopt when the file carries a valid signature by `key`; otherwise why not.
std::optional<std::string> checkPackageFile(const std::filesystem::path& package, const MinisignPublicKey& key,
                                            const MinisignSignature& signature);

}  // namespace vask::updater
