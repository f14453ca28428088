// Look-back periods ("1D", "5D", "1M", "YTD", "1Y", "45D", ...) and the date
// each one reaches back to. Every period figure the server reports (changes,
// ranges, sparklines, candles) measures from the session this file picks, so
// two views of the same period always start at the same close.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "civil_time.h"
#include "venue.h"

namespace vask::market {

struct Period {
  enum class Unit { Sessions, Days, Months, YearToDate };
  Unit unit = Unit::Months;
  int count = 1;
  std::string label = "1M";
};

// "1D", "5D", "1W", "1M", "3M", "6M", "YTD", "1Y", "2Y", "5Y", "<n>D" (1..3660),
// "<n>W", "<n>M", "<n>Y"; case-insensitive. nullopt for anything else.
std::optional<Period> parsePeriod(std::string_view label);
// A span of calendar days, named like parsePeriod names it (7 -> "1W", 30 -> "1M", 365 -> "1Y", else "<n>D").
Period periodOfDays(int days);

// The same day `months` months earlier (negative: later), clamped to the month's length.
CivilDay shiftMonths(CivilDay day, int months);

// The latest trading date of the venue on or before `date`.
CivilDay lastTradingDateOnOrBefore(const Venue& venue, CivilDay date);

// The session a period measures from, given the session it ends in: the
// close of the returned session is the period's reference price, and the
// period's range covers the sessions after it.
TradingDay referenceSession(const Venue& venue, const Period& period, const TradingDay& last);

}  // namespace vask::market
