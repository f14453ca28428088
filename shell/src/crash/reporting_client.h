#pragma once
// The shell's error-reporting client: process-wide values and tags, a bounded breadcrumb trail,
// sampling, and capture into envelopes that a background sender delivers. Shared by all threads.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "crash/envelope.h"
#include "crash/envelope_sender.h"
#include "crash/report_spool.h"

namespace vask::crash {

struct ReportingOptions {
  std::string release;      // "vask-terminal@1.1.23"
  std::string environment;  // "production"
  std::string serverName;   // "vask-desktop": reports never carry the computer's own name
  double sampleRate = 1.0;       // share of errors sent
  double tracesSampleRate = 0.0;  // this client sends no performance traces
  std::size_t maxBreadcrumbs = 100;
  std::chrono::milliseconds shutdownTimeout{2000};  // how long quitting waits for queued reports
};

class ReportingClient {
 public:
  ReportingClient(ReportingOptions options, ReportSpool spool, EnvelopeSender::Post post);
  ~ReportingClient();

  void setTag(const std::string& key, const std::string& value);
  void addBreadcrumb(std::string category, std::string message, std::string level = "info");

  // Fill in the id, time and breadcrumbs, keep the envelope in the spool and queue it. Return the
  // event id, or an empty string when the event was sampled out.
  std::string capture(ReportEvent event);
  std::string captureMessage(std::string message, std::string level = "error");
  std::string captureException(std::exception_ptr error, std::string mechanism, bool handled, std::string level = "error");

  // A failure that ends the process: captured, then waited for within the shutdown timeout.
  void captureFatal(ExceptionInfo exception);

  // Queues the reports earlier runs left in the spool.
  void sendSpooled();

  bool flush(std::chrono::milliseconds timeout);
  // Flushes within the shutdown timeout and stops the sender; unsent reports stay spooled.
  void close();

  ReportScope scope() const;
  const ReportingOptions& options() const { return options_; }
  const ReportSpool& spool() const { return spool_; }

 private:
  bool sampledIn();

  const ReportingOptions options_;
  const ReportSpool spool_;
  EnvelopeSender sender_;
  mutable std::mutex mutex_;
  ReportScope scope_;
  std::deque<Breadcrumb> breadcrumbs_;
  bool closed_ = false;
};

// The client bound to the process (null while reporting is off).
void bindClient(ReportingClient* client);
ReportingClient* boundClient();

// Shortcuts to the bound client; they do nothing while reporting is off.
void addBreadcrumb(std::string category, std::string message, std::string level = "info");
std::string captureMessage(std::string message, std::string level = "error");

}  // namespace vask::crash
