#pragma once
// "install.json", the file that marks an installed application folder and names what is in it:
//
//   {"name": "vask-terminal", "version": "1.1.24", "platform": "linux-x86_64"}
//
// Every package carries one. The updater replaces only a folder that has it (never a build tree),
// and checks the one in a new package against the release it was offered as.
#include <optional>
#include <string>
#include <string_view>

#include "updater/semver.h"

namespace vask::updater {

inline constexpr std::string_view kInstallManifestName = "install.json";

struct InstallManifest {
  std::string name;
  SemanticVersion version;
  std::string platform;
};

std::optional<InstallManifest> parseInstallManifest(std::string_view json, std::string* error = nullptr);

// Why an unpacked package is not the release that was offered (another product, version or
// platform); nullopt when it is.
std::optional<std::string> manifestMismatch(const InstallManifest& manifest, std::string_view productName,
                                            const SemanticVersion& offered, std::string_view platform);

}  // namespace vask::updater
