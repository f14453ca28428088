#pragma once
// Which names inside an update package may be written, and where. An archive is only unpacked
// after its signature has verified, but the names are still checked: nothing may land outside the
// new application folder.
#include <optional>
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
bool linkStaysInside(std::string_view entryPath, std::string_view target);

}  // namespace vask::updater
