// Builds without the test hooks leave the web engine no way to open a DevTools port: the
// variable, the engine flags and the arguments that would ask for one are removed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/devtools_scrub.h"

using namespace vask::config;

TEST(DevToolsScrub, RemovesEveryWayToAskForARemoteDebuggingPort) {
  struct FlagCase {
    const char* flags;
    const char* kept;
  } flagCases[] = {
      {"--remote-debugging-port=9222", ""},
      {"--disable-gpu --remote-debugging-port=9222 --no-sandbox", "--disable-gpu --no-sandbox"},
      {"-remote-debugging-port=9222 --remote-debugging-address=0.0.0.0", ""},
      {"--remote-debugging-pipe --remote-allow-origins=*", ""},
      {"--disable-gpu  --enable-logging", "--disable-gpu --enable-logging"},
      {"--remote-debugging", "--remote-debugging"},  // not a switch the engine knows
      {"remote-debugging-port=1", "remote-debugging-port=1"},  // not a switch at all
      {"", ""},
  };
  for (const auto& c : flagCases) EXPECT_EQ(withoutRemoteDebuggingFlags(c.flags), c.kept) << c.flags;

  ::setenv("QTWEBENGINE_REMOTE_DEBUGGING", "0.0.0.0:9222", 1);
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --remote-debugging-port=9333", 1);
  std::vector<std::string> args = {"vask-terminal", "--remote-debugging-port=9444", "vask://open/AAPL",
                                   "--webEngineArgs", "-remote-debugging-pipe"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());

  const DevToolsScrub scrub = scrubRemoteDebugging(argc, argv.data());
  EXPECT_EQ(std::getenv("QTWEBENGINE_REMOTE_DEBUGGING"), nullptr);
  EXPECT_STREQ(std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu");
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(argv[0], "vask-terminal");
  EXPECT_STREQ(argv[1], "vask://open/AAPL");
  EXPECT_STREQ(argv[2], "--webEngineArgs");
  EXPECT_EQ(argv[3], nullptr);
  EXPECT_EQ(scrub.removed.size(), 4u);
  for (const auto& item : scrub.removed) EXPECT_EQ(item.find("9"), std::string::npos) << "values stay out of the message: " << item;

  // Nothing to remove: nothing is said.
  const DevToolsScrub again = scrubRemoteDebugging(argc, argv.data());
  EXPECT_TRUE(again.removed.empty());
  EXPECT_EQ(argc, 3);
  ::unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}
