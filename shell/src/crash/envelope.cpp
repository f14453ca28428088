/*
 * Builds error-report envelopes from an event and the process-wide scope. eventPayload() assembles
 * the event JSON. buildEnvelope() serialises it behind an envelope header and an item header
 * carrying its byte length, and envelopeEventId() reads the id back from the first line. The
 * helpers supply random ids and UTC timestamps with millisecond precision.
 */
#include "crash/envelope.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

namespace vask::crash {

namespace {

const char* operatingSystem() {
#if defined(__APPLE__)
  return "macOS";
#elif defined(__linux__)
  return "Linux";
#else
  return "unknown";
#endif
}

}  // namespace

std::string newEventId() {
  // One generator per thread, seeded once, so ids need no lock. Each 64-bit draw supplies 16 hex
  // digits, four bits at a time, so two draws fill the 32.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::string id(32, '0');
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i % 16 == 0) bits = generator();
    id[i] = hex[bits & 0xf];
    bits >>= 4;
  }
  return id;
}

std::string isoTimestamp(double secondsSinceEpoch) {
  const auto whole = static_cast<std::time_t>(std::floor(secondsSinceEpoch));
  // The fraction is truncated, not rounded: 12.9996 seconds gives whole 12 and 999 milliseconds.
  const int millis = static_cast<int>((secondsSinceEpoch - static_cast<double>(whole)) * 1000.0) % 1000;
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char out[80];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return out;
}

double secondsNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json eventPayload(const ReportEvent& event, const ReportScope& scope) {
  // Values carried on the event win over the scope, so a report sent by a later start keeps the
  // failed process's release and environment.
  nlohmann::json payload = {
      {"event_id", event.eventId},
      {"timestamp", isoTimestamp(event.timestamp)},
      {"platform", "native"},
      {"level", event.level},
      {"release", event.release.value_or(scope.release)},
      {"environment", event.environment.value_or(scope.environment)},
      {"server_name", scope.serverName},
      {"tags", scope.tags},
      {"contexts", {{"os", {{"name", operatingSystem()}}}}},
      {"sdk", {{"name", "vask.shell.reporter"}, {"version", "1"}}},
  };
  if (!event.message.empty()) payload["message"] = {{"formatted", event.message}};
  if (event.exception) {
    payload["exception"] = {{"values",
                             {{{"type", event.exception->type},
                               {"value", event.exception->value},
                               {"mechanism", {{"type", event.exception->mechanism}, {"handled", event.exception->handled}}}}}}};
  }
  if (!event.breadcrumbs.empty()) {
    nlohmann::json crumbs = nlohmann::json::array();
    for (const auto& b : event.breadcrumbs) {
      crumbs.push_back({{"timestamp", isoTimestamp(b.timestamp)}, {"category", b.category}, {"message", b.message}, {"level", b.level}});
    }
    payload["breadcrumbs"] = {{"values", std::move(crumbs)}};
  }
  return payload;
}

std::string buildEnvelope(const ReportEvent& event, const ReportScope& scope, double sentAt) {
  // Invalid UTF-8 in a message (an exception text is arbitrary bytes) is replaced, not fatal.
  const std::string payload = eventPayload(event, scope).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const nlohmann::json header = {{"event_id", event.eventId}, {"sent_at", isoTimestamp(sentAt)}};
  // The item's length is the byte size of the payload as serialised above, so it matches what
  // follows exactly.
  const nlohmann::json item = {{"type", "event"}, {"length", payload.size()}, {"content_type", "application/json"}};
  return header.dump() + "\n" + item.dump() + "\n" + payload + "\n";
}

std::string envelopeEventId(const std::string& envelope) {
  const auto newline = envelope.find('\n');
  if (newline == std::string::npos) return {};
  // Parsing with exceptions off yields a discarded value for broken text; that fails the object
  // check below and gives an empty id.
  const auto header = nlohmann::json::parse(envelope.substr(0, newline), nullptr, false);
  if (!header.is_object() || !header.contains("event_id") || !header["event_id"].is_string()) return {};
  return header["event_id"].get<std::string>();
}

}  // namespace vask::crash
