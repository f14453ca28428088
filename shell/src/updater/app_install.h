#pragma once
// Replacing the installed application with an unpacked update, in one step. On Linux the
// application is one folder (the executable beside its install.json); on macOS it is the
// application bundle. The new version is unpacked next to the old one (same file system), checked,
// and exchanged with it atomically; the old one is removed afterwards. On any failure before the
// exchange the running installation is left exactly as it was.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "updater/install_manifest.h"

namespace vask::updater {

struct Installation {
  std::filesystem::path root;              // the folder or bundle replaced as a whole
  std::filesystem::path executableInRoot;  // where the executable sits inside it
  InstallManifest manifest;                // the installed install.json
};

// The installation `executable` runs from; nullopt, with the reason in `why`, when it runs from
// anything else (a build folder has no install.json and is never replaced).
std::optional<Installation> locateInstallation(const std::filesystem::path& executable, std::string* why = nullptr);

// Unpacks `package` beside the installation, checks that it is `offered` for `platform` and holds
// the executable, and puts it in the installation's place. Throws UpdateError.
void replaceInstallation(const Installation& installation, const std::filesystem::path& package,
                         std::string_view productName, const SemanticVersion& offered, std::string_view platform);

// Removes what an interrupted update left beside the installation (half-unpacked or old folders).
void removeUpdateLeftovers(const Installation& installation);

}  // namespace vask::updater
