#pragma once
// The web engine opens a DevTools port to anyone who sets QTWEBENGINE_REMOTE_DEBUGGING or passes
// a remote-debugging switch; through it every page, its storage and the command bridge can be
// driven. Builds without the test hooks remove all of these before the engine starts.
#include <string>
#include <string_view>
#include <vector>

namespace vask::config {

// Whether one command-line argument or engine flag turns on remote debugging
// ("--remote-debugging-port=9222", "-remote-debugging-pipe", "--remote-allow-origins=*").
bool isRemoteDebuggingSwitch(std::string_view argument);

// A QTWEBENGINE_CHROMIUM_FLAGS value without its remote-debugging switches.
std::string withoutRemoteDebuggingFlags(std::string_view flags);

// What was removed from the environment and the arguments, for the one line that says so.
struct DevToolsScrub {
  std::vector<std::string> removed;  // names of the variables and switches (values left out)
};

// Removes the variable, the engine flags and the arguments (argv is compacted, argc lowered).
DevToolsScrub scrubRemoteDebugging(int& argc, char** argv);

}  // namespace vask::config
