#include "crash/crash_reporting.h"

namespace vask::crash {

// No reporting client is configured in this build yet: start and stop are no-ops.
CrashReportingGuard::~CrashReportingGuard() = default;

CrashReportingGuard initCrashReporting() { return CrashReportingGuard{}; }

void installPanicHook() {}

}  // namespace vask::crash
