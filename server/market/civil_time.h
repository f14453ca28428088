// Calendar arithmetic on UTC epoch milliseconds and civil dates, plus the
// handful of daylight-saving rules the trading venues need. Everything here is
// pure and allocation-free (except the text formatters).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vask::market {

// Days since 1970-01-01 (negative before it).
using CivilDay = std::int32_t;

inline constexpr std::int64_t kMillisPerSecond = 1000;
inline constexpr std::int64_t kMillisPerMinute = 60 * kMillisPerSecond;
inline constexpr std::int64_t kMillisPerHour = 60 * kMillisPerMinute;
inline constexpr std::int64_t kMillisPerDay = 24 * kMillisPerHour;

struct YearMonthDay {
  int year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

enum Weekday : int { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

std::int64_t floorDiv(std::int64_t a, std::int64_t b);
std::int64_t floorMod(std::int64_t a, std::int64_t b);

CivilDay daysFromCivil(int year, unsigned month, unsigned day);
YearMonthDay civilFromDays(CivilDay day);
Weekday weekdayOf(CivilDay day);
bool isWeekend(CivilDay day);
// The day n weekdays after d (holidays are not skipped).
CivilDay addBusinessDays(CivilDay d, int n);

// The n-th given weekday of a month (n = 1..5), or the last one when n < 0.
CivilDay nthWeekdayOfMonth(int year, unsigned month, Weekday weekday, int n);
// Western (Gregorian) Easter Sunday.
CivilDay easterSunday(int year);

CivilDay utcDayOf(std::int64_t epochMillis);
std::int64_t startOfUtcDay(CivilDay day);

// "YYYY-MM-DD".
std::string isoDate(CivilDay day);
// "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string isoTimestamp(std::int64_t epochMillis);
// Accepts exactly "YYYY-MM-DD" with a valid calendar date.
std::optional<CivilDay> parseIsoDate(std::string_view text);

enum class DaylightRule {
  None,
  UnitedStates,        // second Sunday of March to first Sunday of November
  EuropeanUnion,       // last Sunday of March to last Sunday of October
  SouthEasternAustralia,  // first Sunday of October to first Sunday of April
};

// A fixed standard offset with an optional summer-time rule. Transitions are
// applied per local date, which is exact for trading sessions because no
// session opens or closes in the small hours of a switch-over Sunday.
struct TimeZone {
  std::string_view ianaName;
  int standardOffsetMinutes;
  DaylightRule daylight;
};

bool observesDaylightTime(const TimeZone& zone, CivilDay localDate);
int utcOffsetMinutes(const TimeZone& zone, CivilDay localDate);
// The UTC instant of a local wall-clock minute; minuteOfDay may exceed 1440
// (a close at 24:00 is midnight of the next day).
std::int64_t localToUtcMillis(const TimeZone& zone, CivilDay localDate, int minuteOfDay);
CivilDay localDateOf(const TimeZone& zone, std::int64_t epochMillis);

}  // namespace vask::market
