#pragma once
// Starting and stopping the process-wide reporting client.
#include <filesystem>
#include <memory>
#include <string_view>

#include "crash/envelope_sender.h"
#include "crash/reporting_client.h"

namespace vask::crash {

// Owns the bound client; dropping it flushes what is queued (within the shutdown timeout),
// leaves anything unsent in the spool for the next start, and unbinds the client.
class CrashReportingGuard {
 public:
  struct State;

  CrashReportingGuard();
  explicit CrashReportingGuard(std::unique_ptr<State> state);
  CrashReportingGuard(CrashReportingGuard&&) noexcept;
  CrashReportingGuard& operator=(CrashReportingGuard&&) noexcept;
  CrashReportingGuard(const CrashReportingGuard&) = delete;
  CrashReportingGuard& operator=(const CrashReportingGuard&) = delete;
  ~CrashReportingGuard();

  bool enabled() const { return state_ != nullptr; }

 private:
  std::unique_ptr<State> state_;
};

// The shell's options: release "vask-terminal@<version>", environment "production", server name
// "vask-desktop", every error sent, no traces, 100 breadcrumbs.
ReportingOptions shellReportingOptions();

// The tags every report of the shell carries: distribution_channel "direct" and layer "native".
inline constexpr std::string_view kDistributionChannel = "direct";
inline constexpr std::string_view kLayer = "native";

// Binds a client for `projectKey`, sets the tags, installs the reporting handlers and queues the
// reports earlier runs left in `spoolDir`. An empty key turns reporting off with one warning on
// standard error; a key that cannot be parsed stops the process (it is a build constant, so only a
// broken build gets here). `transport` replaces the network (tests); empty means the real one.
CrashReportingGuard startReporting(std::string_view projectKey, const std::filesystem::path& spoolDir,
                                   ReportingOptions options = shellReportingOptions(), EnvelopeSender::Post transport = {});

}  // namespace vask::crash
