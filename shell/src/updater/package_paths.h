#pragma once
// Which names inside an update package may be written, and where. An archive is only unpacked
// after its signature has verified, but the names are still checked: nothing may land outside the
// new application folder.
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vask::updater {

// The entry's path relative to the folder ("a/b"), "" for the folder itself ("./"), or nullopt
// when the name is absolute, climbs with "..", holds a backslash, a control character or an empty
// segment in the middle, or is longer than 4096 bytes. "./" prefixes and a trailing "/" are fine.
std::optional<std::string> packageEntryPath(std::string_view name);

// True when a symbolic link at `entryPath` pointing to `target` stays inside the folder: a relative
// target of leading "../" steps (never above the root) followed by names only. Application bundles
// link inside themselves ("Versions/Current" -> "A").
// That check reads the target against the link's own folder, which holds only while no folder on
// the way is itself a link: "a/s" -> "../t" then "a/s/l" -> "../../x" would land "l" in "t" and
// point above the root.
bool linkStaysInside(std::string_view entryPath, std::string_view target);

// The entries of one archive as they are unpacked, so that nothing is ever placed through a link:
// no entry may lie beneath a link seen before it, and no link may be placed over a path that
// already holds entries (or that appeared before). Together with linkStaysInside every link then
// resolves inside the folder, however links chain.
class UnpackedTree {
 public:
  // nullopt when the entry at `path` (as packageEntryPath returns it) may be placed; otherwise why not.
  std::optional<std::string> admit(const std::string& path, bool isLink);

 private:
  std::set<std::string> links_;
  std::set<std::string> entries_;
};

}  // namespace vask::updater
