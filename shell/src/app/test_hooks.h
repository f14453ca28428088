#pragma once
// Commands and settings that exist only in test builds of the shell (never in a release):
// triggering menu items, resizing and minimising the window and reading its size from the page,
// the process id, a recording opener, the API URL, and the loopback-only DevTools port the
// end-to-end suites drive the page through.
#include <optional>
#include <string>

#include "app/shell_runtime.h"
#include "opener/opener_service.h"

namespace vask::app {

// Before the application object: enables the DevTools port from VASK_TEST_DEVTOOLS_PORT.
void prepareTestEnvironment();

void registerTestCommands(ShellRuntime& runtime);

// True when the test asked for the setup step to fail (VASK_TEST_FAIL_SETUP=1).
bool testSetupFailureRequested();

// With VASK_TEST_OPENER_LOG set, the opener appends what it would open to that file (one
// "open_url <url>" or "reveal <path>" line each) instead of starting other programs.
std::optional<opener::SystemOpener> testOpenerRecorder();

// VASK_TEST_API_URL: the API server the HTTP scope is built from, so a suite can run its own
// server on a free loopback port.
std::optional<std::string> testApiUrl();

}  // namespace vask::app
