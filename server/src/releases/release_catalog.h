// The desktop releases an operator publishes in "<data folder>/releases", side by side:
//
//   vask-terminal-1.1.24.json                           the release's manifest (written by ./vask package)
//   vask-terminal-1.1.24-linux-x86_64.tar.gz            a package
//   vask-terminal-1.1.24-linux-x86_64.tar.gz.minisig    its minisign signature
//
// A manifest is {"version", "notes"?, "pub_date"?, "platforms": {"<platform>": {"file": "<package>"}}}.
// The newest valid release becomes the updater's release description.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vask::releases {

struct PublishedPackage {
  std::string file;
  std::string signature;  // the .minisig file's text
};

struct PublishedRelease {
  std::string version;
  std::string notes;
  std::string pubDate;
  std::map<std::string, PublishedPackage> platforms;
};

// Semantic-version precedence (-1, 0, 1); nullopt when either is not "MAJOR.MINOR.PATCH[-pre][+build]".
std::optional<int> compareVersions(std::string_view a, std::string_view b);

// A package name the server will serve: letters, digits, ".", "_", "-", ending in ".tar.gz".
bool isPackageFileName(std::string_view name);

// The newest release whose manifest is valid and whose packages and signatures are all present;
// broken manifests are logged and skipped. Nullopt when there is none.
std::optional<PublishedRelease> latestRelease(const std::filesystem::path& folder);

// The release description the shell's updater reads; packages are served under `packagesUrl`.
json describeRelease(const PublishedRelease& release, const std::string& packagesUrl);

}  // namespace vask::releases
