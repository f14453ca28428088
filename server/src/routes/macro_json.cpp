/*
 * Renders economic calendar events and central-bank rate decisions as JSON.
 */
#include "routes/macro_json.h"

#include "market/civil_time.h"

namespace vask::routes {

using nlohmann::json;

namespace {
// previous, forecast and actual are sent as null when absent rather than being left out.
json optional(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }
// New York zone with a standard offset of -300 minutes and the US daylight rule, used to pick an
// event's calendar date.
constexpr market::TimeZone kNewYork{"America/New_York", -300, market::DaylightRule::UnitedStates};
}  // namespace

json macroEventJson(const market::MacroEvent& e) {
  // The date is the New York calendar day of the instant, so an event late in the US evening keeps
  // its US date even when its UTC time falls on the next day.
  return {{"id", e.id},
          {"date", market::isoDate(market::localDateOf(kNewYork, e.timeMs))},
          {"time", market::isoTimestamp(e.timeMs)},
          {"country", e.country},
          {"name", e.name},
          {"importance", e.importance},
          {"period", e.period},
          {"unit", e.unit},
          {"previous", optional(e.previous)},
          {"forecast", optional(e.forecast)},
          {"actual", optional(e.actual)}};
}

json meetingJson(const market::RateDecision& m) {
  json j = {{"bank", m.bank},
            {"date", market::isoDate(m.startDate)},
            {"endDate", market::isoDate(m.endDate)},
            {"time", market::isoTimestamp(m.timeMs)},
            {"type", m.type},
            {"forecast", m.forecast},
            {"rateLow", m.lowerBound},
            {"rateHigh", m.upperBound}};
  // decision appears only once the meeting has one; every other field is always present.
  if (m.decision) j["decision"] = *m.decision;
  return j;
}

}  // namespace vask::routes
