/*
 * Checks the log filter and the verbose switch. A table of log lines says which ones print without
 * verbose mode, and each of them must print with it. takeVerboseRequest is checked three ways: it
 * must strip each exact "--verbose" from argc/argv and keep the closing null pointer, it must
 * leave lookalike flags alone, and it must read VASK_VERBOSE from the environment. The tests that
 * depend on the environment clear VASK_VERBOSE so a value set in one test cannot decide another.
 */
#include "config/log_filter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vask::config {
namespace {

using L = LogLevel;

struct Case {
  const char* name;
  LogLine line;
  bool printedQuietly;  // without --verbose; with it everything is printed
};

// Info and Debug lines stay hidden whatever their category, and Warning, Critical and Fatal print.
// The exception is the sandbox notice, which stays hidden even as a Warning, while a Fatal line
// that mentions sandboxing still prints.
const std::vector<Case> kCases = {
    {"engine start-up dump", {L::Info, "qt.webenginecontext", "\n\nGL Type: desktop\nSurface Type: OpenGL"}, false},
    {"engine dump subcategory", {L::Debug, "qt.webenginecontext.debug", "Init Parameters"}, false},
    {"sandbox notice", {L::Info, "default", "Sandboxing disabled by user."}, false},
    {"sandbox notice as warning", {L::Warning, "default", "Sandboxing disabled by user."}, false},
    {"page console.log", {L::Info, "js", "[Vask:boot] Production error reporting is disabled"}, false},
    {"page console.debug", {L::Debug, "js", "render 12ms"}, false},
    {"page console.warn", {L::Warning, "js", "[Updater] check failed: timed out"}, true},
    {"page console.error", {L::Critical, "js", "Uncaught TypeError: x is not a function"}, true},
    {"qt warning", {L::Warning, "default", "Release of profile requested but WebEnginePage still not deleted"}, true},
    {"qt info elsewhere", {L::Info, "qt.network.ssl", "loaded 140 certificates"}, false},
    {"engine category error", {L::Critical, "qt.webenginecontext", "GPU process crashed"}, true},
    {"fatal", {L::Fatal, "default", "Sandboxing disabled by user; then a fatal error"}, true},
};

TEST(LogFilter, QuietByDefaultErrorsAlwaysShow) {
  for (const auto& c : kCases) {
    EXPECT_EQ(shouldPrint(c.line, false), c.printedQuietly) << c.name;
    EXPECT_TRUE(shouldPrint(c.line, true)) << c.name << " (verbose)";
  }
}

// Owns the strings so the char* pointers in argv stay valid, and ends argv with nullptr like the
// vector main receives.
struct Args {
  std::vector<std::string> storage;
  std::vector<char*> argv;
  int argc = 0;
  explicit Args(std::vector<std::string> items) : storage(std::move(items)) {
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(storage.size());
  }
  std::vector<std::string> left() const { return {argv.begin(), argv.begin() + argc}; }
};

TEST(LogFilter, VerboseSwitchIsTakenOutOfTheArguments) {
  unsetenv("VASK_VERBOSE");
  Args plain({"vask-terminal", "vask://open/chat"});
  EXPECT_FALSE(takeVerboseRequest(plain.argc, plain.argv.data()));
  EXPECT_EQ(plain.left(), (std::vector<std::string>{"vask-terminal", "vask://open/chat"}));

  // Whatever follows is left for the application: a deep link must never see "--verbose".
  Args verbose({"vask-terminal", "--verbose", "vask://open/chat", "--verbose"});
  EXPECT_TRUE(takeVerboseRequest(verbose.argc, verbose.argv.data()));
  EXPECT_EQ(verbose.left(), (std::vector<std::string>{"vask-terminal", "vask://open/chat"}));
  // Removal also moves the terminating null pointer down to the new argc.
  EXPECT_EQ(verbose.argv[verbose.argc], nullptr);

  // Only the exact "--verbose" counts, so argc stays 3 here.
  Args lookalike({"vask-terminal", "--verbose=0", "-verbose"});
  EXPECT_FALSE(takeVerboseRequest(lookalike.argc, lookalike.argv.data()));
  EXPECT_EQ(lookalike.argc, 3);
}

TEST(LogFilter, VerboseFromTheEnvironment) {
  // "1" and "yes" turn verbose mode on; "0" and the empty string do not.
  for (const auto& [value, expected] : std::vector<std::pair<const char*, bool>>{{"1", true}, {"yes", true}, {"0", false}, {"", false}}) {
    setenv("VASK_VERBOSE", value, 1);
    Args args({"vask-terminal"});
    EXPECT_EQ(takeVerboseRequest(args.argc, args.argv.data()), expected) << '"' << value << '"';
  }
  unsetenv("VASK_VERBOSE");
}

}  // namespace
}  // namespace vask::config
