#include "crash/crash_reporting.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/app_identity.h"
#include "config/build_config.h"

namespace vask::crash {

namespace {

// Computed without Qt: reporting starts before the application object exists.
std::filesystem::path spoolFolder() {
  const char* home = std::getenv("HOME");
  std::filesystem::path base;
#if defined(__APPLE__)
  base = std::filesystem::path(home ? home : "/tmp") / "Library" / "Application Support";
#else
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  base = dataHome && *dataHome ? std::filesystem::path(dataHome) : std::filesystem::path(home ? home : "/tmp") / ".local" / "share";
#endif
  return base / std::string(config::kBundleIdentifier) / "crash-reports";
}

std::string projectKey() {
  if constexpr (config::kTestHooks) {
    // Test builds only: the suites point reports at an ingest server of their own.
    if (const char* key = std::getenv("VASK_TEST_ERROR_REPORTING_DSN")) return key;
  }
  return std::string(config::kErrorReportingDsn);
}

}  // namespace

CrashReportingGuard initCrashReporting() { return startReporting(projectKey(), spoolFolder()); }

}  // namespace vask::crash
