/*
 * Each capture follows one path: sampling, then defaults for the id and time, then a copy of the
 * scope and breadcrumbs taken under the mutex. The envelope is then built, stored in the spool and
 * queued on the sender together with its spooled path. The mutex guards scope_, breadcrumbs_ and
 * closed_, while options_ and spool_ are const. A separate atomic pointer binds one client to the
 * process for the free shortcut functions.
 */
#include "crash/reporting_client.h"

#include <random>

#include "crash/failure_description.h"

namespace vask::crash {

namespace {

std::atomic<ReportingClient*> gBound{nullptr};

}  // namespace

ReportingClient::ReportingClient(ReportingOptions options, ReportSpool spool, EnvelopeSender::Post post)
    : options_(std::move(options)), spool_(std::move(spool)), sender_(std::move(post)) {
  scope_.release = options_.release;
  scope_.environment = options_.environment;
  scope_.serverName = options_.serverName;
  // The result is ignored; store() prepares the folder again on each call.
  spool_.prepare();
}

ReportingClient::~ReportingClient() { close(); }

void ReportingClient::setTag(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  scope_.tags[key] = value;
}

void ReportingClient::addBreadcrumb(std::string category, std::string message, std::string level) {
  std::lock_guard lock(mutex_);
  // A maximum of zero keeps no trail; otherwise the oldest entries drop off, so with a maximum of
  // 100 the 101st entry pushes out the first.
  if (options_.maxBreadcrumbs == 0) return;
  breadcrumbs_.push_back({secondsNow(), std::move(category), std::move(message), std::move(level)});
  while (breadcrumbs_.size() > options_.maxBreadcrumbs) breadcrumbs_.pop_front();
}

ReportScope ReportingClient::scope() const {
  std::lock_guard lock(mutex_);
  return scope_;
}

bool ReportingClient::sampledIn() {
  if (options_.sampleRate >= 1.0) return true;
  if (options_.sampleRate <= 0.0) return false;
  // There is one generator per thread, so sampling needs no lock; with a rate of 0.25 only draws
  // below 0.25 pass, which is about one event in four.
  static thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator) < options_.sampleRate;
}

std::string ReportingClient::capture(ReportEvent event) {
  if (!sampledIn()) return {};
  if (event.eventId.empty()) event.eventId = newEventId();
  // A timestamp of zero means the time is unset.
  if (event.timestamp == 0) event.timestamp = secondsNow();
  ReportScope scope;
  {
    std::lock_guard lock(mutex_);
    // After close(), every capture is dropped and returns an empty id.
    if (closed_) return {};
    event.breadcrumbs.assign(breadcrumbs_.begin(), breadcrumbs_.end());
    scope = scope_;
  }
  std::string envelope = buildEnvelope(event, scope, secondsNow());
  // Written down first: if the process ends before the sender gets to it, the next start sends it.
  std::filesystem::path spooled = spool_.store(event.eventId, envelope);
  sender_.enqueue(std::move(envelope), std::move(spooled));
  return event.eventId;
}

std::string ReportingClient::captureMessage(std::string message, std::string level) {
  ReportEvent event;
  event.level = std::move(level);
  event.message = std::move(message);
  return capture(std::move(event));
}

std::string ReportingClient::captureException(std::exception_ptr error, std::string mechanism, bool handled, std::string level) {
  const FailureDescription described = describeException(error);
  ReportEvent event;
  event.level = std::move(level);
  event.exception = ExceptionInfo{described.type, described.message, std::move(mechanism), handled};
  return capture(std::move(event));
}

void ReportingClient::captureFatal(ExceptionInfo exception) {
  ReportEvent event;
  event.level = "fatal";
  event.exception = std::move(exception);
  capture(std::move(event));
  // Waits for the queue, up to the shutdown timeout, before returning, because the process is
  // about to end.
  sender_.flush(options_.shutdownTimeout);
}

void ReportingClient::sendSpooled() {
  // Spooled envelopes are queued with their existing paths rather than stored again.
  for (auto& report : spool_.collect(scope())) sender_.enqueue(std::move(report.envelope), report.path);
}

bool ReportingClient::flush(std::chrono::milliseconds timeout) { return sender_.flush(timeout); }

void ReportingClient::close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    // This is set under the lock, so a second close(), including the one in the destructor,
    // returns at once.
    closed_ = true;
  }
  sender_.flush(options_.shutdownTimeout);
  sender_.stop();
}

void bindClient(ReportingClient* client) { gBound.store(client); }

ReportingClient* boundClient() { return gBound.load(); }

void addBreadcrumb(std::string category, std::string message, std::string level) {
  if (auto* client = boundClient()) client->addBreadcrumb(std::move(category), std::move(message), std::move(level));
}

std::string captureMessage(std::string message, std::string level) {
  auto* client = boundClient();
  return client ? client->captureMessage(std::move(message), std::move(level)) : std::string();
}

}  // namespace vask::crash
