#pragma once
// The platform's part of an installation: where its root and manifest are, and the atomic swap.
// Linux: app_install_linux.cpp. macOS: app_install_macos.mm (built on macOS only).
#include <filesystem>

namespace vask::updater {

struct InstallLayout {
  std::filesystem::path root;              // replaced as a whole
  std::filesystem::path manifestInRoot;    // install.json, relative to the root
  std::filesystem::path executableInRoot;  // relative to the root
};

InstallLayout installLayoutFor(const std::filesystem::path& executable);

// Puts the folder `replacement` in the place of `current` in one step. Afterwards `current` holds
// the new contents and the old ones are either at `replacement` or already gone. Throws
// UpdateError, leaving `current` as it was.
void exchangeFolders(const std::filesystem::path& current, const std::filesystem::path& replacement);

}  // namespace vask::updater
