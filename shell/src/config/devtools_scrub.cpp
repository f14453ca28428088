/*
 * Strips every remote-debugging request before the web engine starts: the debugging variable is
 * unset, matching switches are cut from the engine flags variable, and argv is compacted in place.
 * Each removal adds a name to the returned list, never a value.
 */
#include "config/devtools_scrub.h"

#include <cstdlib>

namespace vask::config {

namespace {

// Strips one or two leading dashes and cuts at '=', so "--remote-debugging-port=9222" gives
// "remote-debugging-port". Anything without a dash gives an empty name, which matches no switch.
std::string_view switchName(std::string_view argument) {
  if (argument.starts_with("--")) argument.remove_prefix(2);
  else if (argument.starts_with("-")) argument.remove_prefix(1);
  else return {};
  return argument.substr(0, argument.find('='));
}

}  // namespace

bool isRemoteDebuggingSwitch(std::string_view argument) {
  const std::string_view name = switchName(argument);
  return name.starts_with("remote-debugging-") || name == "remote-allow-origins";
}

std::string withoutRemoteDebuggingFlags(std::string_view flags) {
  std::string out;
  std::size_t start = 0;
  while (start < flags.size()) {
    const auto end = flags.find(' ', start);
    const std::string_view flag = flags.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Flags are split on single spaces; empty pieces are dropped and the rest are rejoined with
    // one space each.
    if (!flag.empty() && !isRemoteDebuggingSwitch(flag)) {
      if (!out.empty()) out += ' ';
      out += flag;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

DevToolsScrub scrubRemoteDebugging(int& argc, char** argv) {
  DevToolsScrub scrub;
  if (std::getenv("QTWEBENGINE_REMOTE_DEBUGGING")) {
    ::unsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    scrub.removed.emplace_back("QTWEBENGINE_REMOTE_DEBUGGING");
  }
  if (const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) {
    const std::string kept = withoutRemoteDebuggingFlags(flags);
    if (kept != flags) {
      ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", kept.c_str(), 1);
      scrub.removed.emplace_back("remote debugging in QTWEBENGINE_CHROMIUM_FLAGS");
    }
  }
  int kept = argc > 0 ? 1 : 0;  // the program name stays
  for (int i = kept; i < argc; ++i) {
    if (isRemoteDebuggingSwitch(argv[i])) {
      scrub.removed.emplace_back(std::string(switchName(argv[i])) + " argument");
    } else {
      argv[kept++] = argv[i];
    }
  }
  // Marks the new end with a null pointer, as argv is expected to end.
  if (kept < argc) argv[kept] = nullptr;
  argc = kept;
  return scrub;
}

}  // namespace vask::config
