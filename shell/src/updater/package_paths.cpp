/*
 * Turns archive entry names into normalized relative paths and decides whether a link target stays
 * inside the folder. UnpackedTree tracks one archive's entries so that nothing is placed through a
 * link and no link lands over existing entries. The unpacker calls packageEntryPath on each name,
 * then admit, and then linkStaysInside for links.
 */
#include "updater/package_paths.h"

#include <vector>

namespace vask::updater {

namespace {

constexpr std::size_t kMaxPath = 4096;

bool hasForbiddenCharacter(std::string_view s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters, DEL and backslashes are refused in both entry names and link targets.
    if (u < 0x20 || u == 0x7f || c == '\\') return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> packageEntryPath(std::string_view name) {
  if (name.empty() || name.size() > kMaxPath || name.front() == '/' || hasForbiddenCharacter(name)) return std::nullopt;
  while (name.substr(0, 2) == "./") name.remove_prefix(2);
  if (name == ".") name = {};
  while (!name.empty() && name.back() == '/') name.remove_suffix(1);
  std::string out;
  std::size_t start = 0;
  while (start < name.size()) {
    const auto end = name.find('/', start);
    const std::string_view segment = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    if (!out.empty()) out += '/';
    out += segment;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

bool linkStaysInside(std::string_view entryPath, std::string_view target) {
  if (target.empty() || target.front() == '/' || target.size() > kMaxPath || hasForbiddenCharacter(target)) return false;
  long depth = 0;  // of the folder holding the link
  // Each slash in the normalized entry path is one folder level, so a link at "Versions/Current"
  // sits at depth 1 and may climb at most one "..".
  for (char c : entryPath) depth += c == '/' ? 1 : 0;
  // Only "../" steps first, then names: a ".." after a name could climb out through another link.
  bool descending = false;
  std::size_t start = 0;
  for (;;) {
    const auto end = target.find('/', start);
    const std::string_view segment = target.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment == "..") {
      if (descending || --depth < 0) return false;
    } else if (segment == "." || (segment.empty() && end != std::string_view::npos)) {
      return false;
    } else if (!segment.empty()) {
      descending = true;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // A target must end in at least one name, so ".." or "../" alone returns false.
  return descending;
}

std::optional<std::string> UnpackedTree::admit(const std::string& path, bool isLink) {
  for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (links_.count(path.substr(0, slash))) return "it places " + path + " through the link " + path.substr(0, slash);
  }
  if (isLink) {
    if (path.empty()) return std::string("it makes the folder itself a link");
    if (entries_.count(path)) return "it holds " + path + " twice";
    // The first entry at or after the path plus a slash is the smallest one beneath it, so
    // checking that entry alone finds any entry under the new link.
    const auto beneath = entries_.lower_bound(path + "/");
    if (beneath != entries_.end() && beneath->starts_with(path + "/")) {
      return "it places the link " + path + " over " + *beneath;
    }
    links_.insert(path);
  } else if (links_.count(path)) {
    return "it holds " + path + " twice";
  }
  entries_.insert(path);
  return std::nullopt;
}

}  // namespace vask::updater
