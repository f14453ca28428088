/*
 * Starts and stops process-wide crash reporting. `startReporting` checks the build's project key,
 * builds a heap `State` holding the crash record writer and the reporting client, binds the
 * client, tags it, installs the crash handlers and sends reports earlier runs left in the spool.
 * It returns a `CrashReportingGuard` that owns that `State`. The guard's destructor undoes the
 * steps in reverse: handlers first, then the binding, then the client is closed. An empty key
 * yields a guard with no state, so `enabled()` is false and destruction does nothing.
 */
#include "crash/reporting_setup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/app_identity.h"
#include "crash/crash_record.h"
#include "crash/fatal_hooks.h"
#include "crash/ingest_transport.h"
#include "crash/project_key.h"

namespace vask::crash {

// Kept behind a `unique_ptr` so moving the guard never moves `records`, whose address the
// installed handler keeps.
struct CrashReportingGuard::State {
  CrashRecordWriter records;  // referenced by the signal handler until uninstallReporting()
  std::unique_ptr<ReportingClient> client;
};

CrashReportingGuard::CrashReportingGuard() = default;
CrashReportingGuard::CrashReportingGuard(std::unique_ptr<State> state) : state_(std::move(state)) {}
CrashReportingGuard::CrashReportingGuard(CrashReportingGuard&&) noexcept = default;
CrashReportingGuard& CrashReportingGuard::operator=(CrashReportingGuard&&) noexcept = default;

CrashReportingGuard::~CrashReportingGuard() {
  // A default-built or moved-from guard has no state and nothing to undo.
  if (!state_) return;
  // Handlers come off before the client is unbound and closed, so the crash path never sees a
  // client that is being torn down.
  uninstallReporting();
  bindClient(nullptr);
  state_->client->close();
}

ReportingOptions shellReportingOptions() {
  ReportingOptions options;
  options.release = std::string(config::kPackageName) + "@" + std::string(config::kVersion);
  options.environment = "production";
  options.serverName = "vask-desktop";
  options.sampleRate = 1.0;
  options.tracesSampleRate = 0.0;
  options.maxBreadcrumbs = 100;
  return options;
}

CrashReportingGuard startReporting(std::string_view projectKey, const std::filesystem::path& spoolDir,
                                   ReportingOptions options, EnvelopeSender::Post transport) {
  if (projectKey.empty()) {
    std::fprintf(stderr, "vask-terminal: crash reporting is off: this build has no error-reporting project key\n");
    return CrashReportingGuard();
  }
  std::string why;
  const auto key = parseProjectKey(projectKey, &why);
  if (!key) {
    // The key itself is never printed: it is a secret of the build.
    std::fprintf(stderr, "vask-terminal: fatal: the error-reporting project key of this build is not valid: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  // An empty `transport` means the real network sender, identified by the shell version.
  if (!transport) transport = makeIngestTransport(*key, "vask.shell.reporter/" + std::string(config::kVersion));

  auto state = std::make_unique<CrashReportingGuard::State>();
  // Prepared before `installReportingHandlers` below, because the handlers write through `records`
  // from the moment they are installed.
  state->records.prepare(spoolDir.string(), options.release, options.environment);
  state->client = std::make_unique<ReportingClient>(std::move(options), ReportSpool(spoolDir), std::move(transport));
  bindClient(state->client.get());
  state->client->setTag("distribution_channel", std::string(kDistributionChannel));
  state->client->setTag("layer", std::string(kLayer));
  installReportingHandlers(*state->client, state->records);
  // Runs only after the handlers are in place, so a crash while the old spool is being sent is
  // still recorded.
  state->client->sendSpooled();
  return CrashReportingGuard(std::move(state));
}

}  // namespace vask::crash
