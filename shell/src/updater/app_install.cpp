/*
 * Finds the installation the running executable belongs to and replaces it with an unpacked
 * update. The update is unpacked into a hidden staging folder next to the installation, and its
 * manifest and executable are checked before exchangeFolders swaps it into place. After the swap
 * the staging path holds the old version, which is then removed. removeUpdateLeftovers deletes
 * staging and put-aside folders left behind by an update that was cut off, matching them by name
 * prefix.
 */
#include "updater/app_install.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "updater/app_install_platform.h"
#include "updater/package_unpack.h"
#include "updater/release_description.h"

namespace vask::updater {

namespace fs = std::filesystem;

namespace {

std::optional<InstallManifest> readManifest(const fs::path& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Any failure to open counts as no manifest; the reason goes to why only if the caller gave
    // one.
    if (why) *why = "there is no " + std::string(kInstallManifestName) + " beside the executable";
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseInstallManifest(text, why);
}

std::string randomSuffix() {
  std::random_device random;
  // Two random numbers in a row make the staging name hard to clash with an earlier leftover.
  return std::to_string(random()) + std::to_string(random());
}

bool isExecutableFile(const fs::path& path) {
  struct stat info {};
  // lstat is used, so a symbolic link does not count even when its target is executable; a regular
  // file with the owner's execute bit is required.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0;
}

}  // namespace

std::optional<Installation> locateInstallation(const fs::path& executable, std::string* why) {
  std::error_code ec;
  // Symbolic links are resolved so the layout is worked out from the real installed executable.
  const fs::path resolved = fs::canonical(executable, ec);
  if (ec) {
    if (why) *why = "the executable's path cannot be resolved: " + ec.message();
    return std::nullopt;
  }
  const InstallLayout layout = installLayoutFor(resolved);
  auto manifest = readManifest(layout.root / layout.manifestInRoot, why);
  if (!manifest) return std::nullopt;
  return Installation{layout.root, layout.executableInRoot, std::move(*manifest)};
}

void removeUpdateLeftovers(const Installation& installation) {
  // For a root "/opt/vask" the prefixes are ".vask-update-" and ".vask-previous-", matched in
  // "/opt"; errors are ignored.
  const std::string update = "." + installation.root.filename().string() + "-update-";
  const std::string previous = "." + installation.root.filename().string() + "-previous-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(installation.root.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(update, 0) == 0 || name.rfind(previous, 0) == 0) fs::remove_all(entry.path(), ec);
  }
}

void replaceInstallation(const Installation& installation, const fs::path& package, std::string_view productName,
                         const SemanticVersion& offered, std::string_view platform) {
  // Beside the installation, so the final step is a rename within one file system.
  const fs::path staging = installation.root.parent_path() / ("." + installation.root.filename().string() + "-update-" + randomSuffix());
  std::error_code ec;
  unpackPackage(package, staging);
  try {
    // The layout is taken from where the executable would sit in the staging folder, so its root
    // is that folder itself.
    const InstallLayout layout = installLayoutFor(staging / installation.executableInRoot);
    std::string why;
    const auto manifest = readManifest(staging / layout.manifestInRoot, &why);
    if (!manifest) throw UpdateError("the update package is not an application folder: " + why);
    // The unpacked manifest has to name the expected product, version and platform.
    if (auto mismatch = manifestMismatch(*manifest, productName, offered, platform)) throw UpdateError(*mismatch);
    if (!isExecutableFile(staging / installation.executableInRoot)) {
      throw UpdateError("the update package holds no executable " + installation.executableInRoot.string());
    }
    // Nothing is changed in the installation until every check above has passed.
    exchangeFolders(installation.root, staging);
  } catch (...) {
    fs::remove_all(staging, ec);
    throw;
  }
  // The old version: still mapped by this process, which keeps running until the restart.
  fs::remove_all(staging, ec);
}

}  // namespace vask::updater
