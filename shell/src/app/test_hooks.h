#pragma once
// Commands and settings that exist only in test builds of the shell (never in a release):
// triggering menu items, resizing the window and reading its size from the page, and the
// loopback-only DevTools port the end-to-end suites drive the page through.
#include "app/shell_runtime.h"

namespace vask::app {

// Before the application object: enables the DevTools port from VASK_TEST_DEVTOOLS_PORT.
void prepareTestEnvironment();

void registerTestCommands(ShellRuntime& runtime);

// True when the test asked for the setup step to fail (VASK_TEST_FAIL_SETUP=1).
bool testSetupFailureRequested();

}  // namespace vask::app
