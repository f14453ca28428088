#pragma once
// What the shell prints to the terminal. By default only what a user can act on: the shell's own
// lines, warnings and errors. The web engine's start-up dump, its sandbox notice and the page's
// console chatter appear with --verbose (or VASK_VERBOSE=1).
#include <string_view>

namespace vask::config {

enum class LogLevel { Debug, Info, Warning, Critical, Fatal };

struct LogLine {
  LogLevel level;
  std::string_view category;  // "default" for uncategorised messages, "js" for the page's console
  std::string_view message;
};

bool shouldPrint(const LogLine& line, bool verbose);

// Whether this argument asks for the verbose terminal output.
bool isVerboseSwitch(std::string_view argument);

// True when "--verbose" was given (it is removed: argv compacted, argc lowered) or VASK_VERBOSE
// is set to anything but "" or "0".
bool takeVerboseRequest(int& argc, char** argv);

}  // namespace vask::config
