#pragma once
// Crash reporting for the shell process. The guard returned at start is kept alive until the
// event loop has returned; dropping it flushes the reports still queued.
namespace vask::crash {

class CrashReportingGuard {
 public:
  CrashReportingGuard() = default;
  CrashReportingGuard(const CrashReportingGuard&) = delete;
  CrashReportingGuard& operator=(const CrashReportingGuard&) = delete;
  CrashReportingGuard(CrashReportingGuard&&) = default;
  ~CrashReportingGuard();
};

// Creates the reporting client from the build's settings and binds it to the process.
CrashReportingGuard initCrashReporting();

// Installs the hook that prints the shell's failure line and hands over to the previous hook.
void installPanicHook();

}  // namespace vask::crash
