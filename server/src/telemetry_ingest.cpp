/*
 * Turns an analytics upload into events for storage: parseUpload picks the batch or single-report
 * shape and hands each event object to parseEvent, which checks it and fills a db::TelemetryEvent.
 * The first bad event throws, with a path into the body such as "events[3].metadata is too large".
 */
#include "telemetry_ingest.h"

#include "errors.h"
#include "util/text.h"

namespace vask::telemetry {

namespace {

db::TelemetryEvent parseEvent(const json& e, const std::string& where, std::int64_t now) {
  if (!e.is_object()) throw ApiError::badRequest(where + " must be an object");
  db::TelemetryEvent out;
  const auto name = e.find("event");
  if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
    throw ApiError::badRequest(where + ".event must be a non-empty name");
  // The limit counts bytes of the name, not characters.
  if (name->get_ref<const std::string&>().size() > kMaxEventNameLength)
    throw ApiError::badRequest(where + ".event is too long");
  out.name = name->get<std::string>();

  if (auto id = e.find("eventId"); id != e.end() && !id->is_null()) {
    if (!id->is_string() || id->get_ref<const std::string&>().size() > kMaxEventIdLength)
      throw ApiError::badRequest(where + ".eventId must be text of at most 128 characters");
    // An empty eventId is treated like a missing one and leaves the field unset.
    if (!id->get_ref<const std::string&>().empty()) out.eventId = id->get<std::string>();
  }

  json metadata = json::object();
  if (auto m = e.find("metadata"); m != e.end() && !m->is_null()) {
    if (!m->is_object()) throw ApiError::badRequest(where + ".metadata must be an object");
    metadata = *m;
  }
  // The limit applies to the compact serialised text, so missing metadata stores "{}" and {"a":1}
  // counts as 7 bytes.
  out.metadata = dumpJson(metadata);
  if (out.metadata.size() > kMaxMetadataBytes) throw ApiError::badRequest(where + ".metadata is too large");

  // Without a timestamp the server's time is used; a date-only string parses as midnight UTC, and
  // an integer is stored as given, in the same unit as `now`.
  out.occurredAt = now;
  if (auto t = e.find("timestamp"); t != e.end() && !t->is_null()) {
    if (t->is_string()) {
      const auto parsed = text::parseIsoTime(t->get_ref<const std::string&>());
      if (!parsed) throw ApiError::badRequest(where + ".timestamp must be an ISO 8601 time");
      out.occurredAt = *parsed;
    } else if (t->is_number_integer()) {
      out.occurredAt = t->get<std::int64_t>();
    } else {
      throw ApiError::badRequest(where + ".timestamp must be an ISO 8601 time");
    }
  }
  return out;
}

}  // namespace

std::vector<db::TelemetryEvent> parseUpload(const json& body, std::int64_t nowMillis) {
  if (!body.is_object()) throw ApiError::badRequest("Request body must be a JSON object");
  std::vector<db::TelemetryEvent> out;
  // "events" wins even when "event" is also present; an empty array yields no events and no error,
  // and the count is checked before any event is parsed.
  if (auto events = body.find("events"); events != body.end()) {
    if (!events->is_array()) throw ApiError::badRequest("events must be an array");
    if (events->size() > kMaxEventsPerUpload)
      throw ApiError::badRequest("Too many events in one upload (at most 100)");
    for (std::size_t i = 0; i < events->size(); ++i)
      out.push_back(parseEvent((*events)[i], "events[" + std::to_string(i) + "]", nowMillis));
    return out;
  }
  if (body.contains("event")) {
    out.push_back(parseEvent(body, "event", nowMillis));
    return out;
  }
  throw ApiError::badRequest("Request body must hold events (a batch) or event (a single report)");
}

}  // namespace vask::telemetry
