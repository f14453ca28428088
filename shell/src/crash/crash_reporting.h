#pragma once
// Crash reporting for the shell process, started first thing in run(). The guard returned at start
// is kept alive until the event loop has returned; dropping it flushes the reports still queued.
#include "crash/fatal_hooks.h"
#include "crash/reporting_setup.h"

namespace vask::crash {

// Creates the reporting client from the build's project key and binds it to the process; reports
// wait in "<data folder>/com.vask.terminal/crash-reports" until they are sent.
CrashReportingGuard initCrashReporting();

// installPanicHook() (fatal_hooks.h) then puts the shell's panic line in front of it.

}  // namespace vask::crash
