// Wire form of the economic calendar and the central banks' meetings.
#pragma once

#include <nlohmann/json.hpp>

#include "market/macro_calendar.h"

namespace vask::routes {

// {id, date (YYYY-MM-DD, New York), time (ISO), country, name, importance, period, unit, previous, forecast, actual}.
nlohmann::json macroEventJson(const market::MacroEvent& event);

// {date, endDate, type, forecast, decision?, rateLow, rateHigh}; date is the meeting's first day.
nlohmann::json meetingJson(const market::RateDecision& meeting);

}  // namespace vask::routes
