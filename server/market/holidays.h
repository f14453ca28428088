// Exchange holiday calendars: a small fixed list of rules per calendar
// (fixed dates, n-th weekdays, Easter-relative days) with the weekend
// observance each market applies. Moon-calendar holidays are not modelled.
#pragma once

#include <optional>
#include <string_view>

#include "civil_time.h"

namespace vask::market {

enum class HolidayCalendar {
  None,
  UnitedStates,    // NYSE, Nasdaq, CME
  Germany,         // Xetra
  Target,          // Euronext Paris and Amsterdam, Bolsa de Madrid
  UnitedKingdom,   // London Stock Exchange
  Switzerland,     // SIX
  HongKong,
  SouthKorea,
  Taiwan,
  Japan,
  Australia,
  Brazil,
  Mexico,
  Argentina,
};

// The holiday's English name when the local date is a non-trading holiday.
std::optional<std::string_view> holidayName(HolidayCalendar calendar, CivilDay localDate);

}  // namespace vask::market
