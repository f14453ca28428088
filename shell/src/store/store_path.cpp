/*
 * Checks a store name and returns it unchanged when every rule passes, or a refusal message that
 * quotes it. A name is one file name, or one folder and one file name joined by "/". Each part
 * holds at most 64 letters, digits, ".", "_" or "-" and may not start with ".". The first part may
 * not be one of the data folder's reserved names.
 */
#include "store/store_path.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vask::store {

namespace {

constexpr std::size_t kMaxNameLength = 128;
constexpr std::size_t kMaxSegmentLength = 64;

// Names of the data folder's other occupants (the web engine's profiles, crash reports,
// downloaded updates, the stores' own folder). Stores live in a folder of their own, so these
// could not reach them anyway; refusing them keeps a name from ever meaning one of them.
constexpr std::array<std::string_view, 8> kReserved = {"webview", "webview-cache", "web-auth", "web-auth-cache",
                                                        "crash-reports", "updates", "stores", "stores.migrating"};

bool segmentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

// At most 80 characters of the name go into the message, with control characters shown as "?".
std::string quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out + "\"";
}

StorePathError refuse(std::string_view name, std::string_view why) {
  return StorePathError{"store path " + quoted(name) + " is not allowed: " + std::string(why)};
}

}  // namespace

std::variant<std::string, StorePathError> validateStoreName(std::string_view name) {
  if (name.empty()) return refuse(name, "it is empty");
  if (name.size() > kMaxNameLength) return refuse(name, "it is longer than 128 characters");
  // A leading slash or backslash, or a drive letter such as "C:", marks an absolute path.
  if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':')) {
    return refuse(name, "it must be a name inside the application's data folder, not an absolute path");
  }
  if (name.find('\\') != std::string_view::npos) return refuse(name, "use \"/\" for a subfolder");
  // Example: "notes/today.json" passes, and "a/b/c" is refused here.
  if (std::count(name.begin(), name.end(), '/') > 1) return refuse(name, "at most one subfolder is allowed");
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const auto slash = name.find('/', start);
    // When no slash follows, substr with npos takes the rest of the name as the last part.
    const auto segment = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty()) return refuse(name, "it has an empty folder or file name");
    if (segment == "." || segment == "..") return refuse(name, "\".\" and \"..\" are not allowed");
    // This rule also keeps every name apart from the hidden ".<name>.tmp-" files the atomic writer
    // creates beside a store.
    if (segment.front() == '.') return refuse(name, "names may not start with \".\"");
    if (segment.size() > kMaxSegmentLength) return refuse(name, "a folder or file name is longer than 64 characters");
    if (!std::all_of(segment.begin(), segment.end(), segmentChar)) {
      return refuse(name, "only letters, digits, \".\", \"_\" and \"-\" are allowed");
    }
    // Only the first part is checked: "updates/x" is refused, but "x/updates" passes.
    if (first && std::find(kReserved.begin(), kReserved.end(), segment) != kReserved.end()) {
      return refuse(name, "that name belongs to the shell's own data");
    }
    first = false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return std::string(name);
}

}  // namespace vask::store
