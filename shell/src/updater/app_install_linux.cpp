/*
 * Linux layout and swap: the installation is the executable's own folder with the manifest beside
 * it, and the swap uses renameat2 with RENAME_EXCHANGE. If the file system does not support that,
 * it falls back to two renames, so for a moment the installation path is empty.
 */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "updater/app_install_platform.h"
#include "updater/install_manifest.h"
#include "updater/release_description.h"

namespace vask::updater {

namespace fs = std::filesystem;

InstallLayout installLayoutFor(const fs::path& executable) {
  return {executable.parent_path(), fs::path(kInstallManifestName), executable.filename()};
}

void exchangeFolders(const fs::path& current, const fs::path& replacement) {
  if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, current.c_str(), RENAME_EXCHANGE) == 0) return;
  // Other errors mean the swap failed; only these codes are taken to mean that exchange is not
  // supported.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    throw UpdateError("cannot put the new version in place: " + std::generic_category().message(errno));
  }
  // A file system without atomic exchange: two renames, the first undone if the second fails.
  const fs::path aside = current.parent_path() / ("." + current.filename().string() + "-previous-" + std::to_string(std::random_device{}()));
  std::error_code ec;
  fs::rename(current, aside, ec);
  if (ec) throw UpdateError("cannot move the running version aside: " + ec.message());
  fs::rename(replacement, current, ec);
  if (ec) {
    std::error_code undo;
    fs::rename(aside, current, undo);
    throw UpdateError("cannot put the new version in place: " + ec.message());
  }
  // Moving the old version to the replacement path leaves it where the caller removes it; if that
  // move fails, it is removed here.
  fs::rename(aside, replacement, ec);
  if (ec) fs::remove_all(aside, ec);
}

}  // namespace vask::updater
