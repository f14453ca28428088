#include "config/log_filter.h"

#include <array>
#include <cstdlib>

namespace vask::config {

namespace {

// Categories that only narrate: the engine's configuration dump at start-up.
constexpr std::array<std::string_view, 1> kNarratingCategories{"qt.webenginecontext"};

// The engine's notice when its sandbox is off (it always is when running as root).
constexpr std::string_view kSandboxNotice = "Sandboxing disabled by user";

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool shouldPrint(const LogLine& line, bool verbose) {
  if (verbose || line.level >= LogLevel::Critical) return true;
  for (const auto category : kNarratingCategories) {
    const bool inside = startsWith(line.category, category) &&
                        (line.category.size() == category.size() || line.category[category.size()] == '.');
    if (inside) return false;
  }
  if (startsWith(line.message, kSandboxNotice)) return false;
  // Debug and info lines (the page's console.log among them) narrate; warnings reach the terminal.
  return line.level >= LogLevel::Warning;
}

bool isVerboseSwitch(std::string_view argument) { return argument == "--verbose"; }

bool takeVerboseRequest(int& argc, char** argv) {
  bool verbose = false;
  int kept = argc > 0 ? 1 : 0;  // the program name stays
  for (int i = kept; i < argc; ++i) {
    if (isVerboseSwitch(argv[i])) verbose = true;
    else argv[kept++] = argv[i];
  }
  if (kept < argc) argv[kept] = nullptr;
  argc = kept;
  const char* env = std::getenv("VASK_VERBOSE");
  if (env && *env && std::string_view(env) != "0") verbose = true;
  return verbose;
}

}  // namespace vask::config
