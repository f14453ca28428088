#pragma once
// Reports in the error-reporting service's envelope format: one line of envelope header, one
// line of item header, then the event as JSON. Pure: the event id and the times are given.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vask::crash {

struct Breadcrumb {
  double timestamp = 0;  // seconds since the epoch
  std::string category;
  std::string message;
  std::string level = "info";
};

struct ExceptionInfo {
  std::string type;       // "std::runtime_error", "SIGSEGV"
  std::string value;      // the message
  std::string mechanism;  // how it was caught: "terminate", "signal", "capture"
  bool handled = true;
};

// Process-wide values every report carries.
struct ReportScope {
  std::string release;      // "vask-terminal@1.1.23"
  std::string environment;  // "production"
  std::string serverName;   // "vask-desktop"
  std::map<std::string, std::string> tags;
};

struct ReportEvent {
  std::string eventId;    // 32 lower-case hex digits
  double timestamp = 0;   // seconds since the epoch
  std::string level = "error";  // "fatal", "error", "warning", "info"
  std::string message;    // for message reports
  std::optional<ExceptionInfo> exception;
  std::vector<Breadcrumb> breadcrumbs;
  // Release and environment of the process that failed, when the report is sent by a later one.
  std::optional<std::string> release;
  std::optional<std::string> environment;
};

// 32 random lower-case hex digits.
std::string newEventId();

// "2026-12-16T21:55:16.123Z".
std::string isoTimestamp(double secondsSinceEpoch);

double secondsNow();

// The event's JSON payload: event id, time, platform, level, release, environment, server name,
// tags, message or exception, breadcrumbs, the operating system and this reporter's name.
nlohmann::json eventPayload(const ReportEvent& event, const ReportScope& scope);

// The whole envelope, ready to be posted.
std::string buildEnvelope(const ReportEvent& event, const ReportScope& scope, double sentAt);

// The event id an envelope was built with; empty when the text is no envelope of ours.
std::string envelopeEventId(const std::string& envelope);

}  // namespace vask::crash
