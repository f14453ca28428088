/*
 * Converts between UTC epoch milliseconds, days since 1970-01-01 and year-month-day dates using
 * floor arithmetic, so instants and days before 1970 round toward earlier times. Holiday dates,
 * ISO text and per-date daylight offsets are all built on these conversions.
 */
#include "civil_time.h"

#include <array>
#include <cstdio>

namespace vask::market {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division truncates toward zero; when there is a remainder and the signs differ, the
  // quotient is one step too high. floorDiv(-7, 2): q = -3, remainder -1, so the result is -4, and
  // floorMod(-7, 2) = -7 - (-8) = 1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Howard Hinnant's days_from_civil / civil_from_days.
CivilDay daysFromCivil(int year, unsigned month, unsigned day) {
  // Years are counted from March so that February, with its leap day, ends the year; the final
  // subtraction makes 1970-01-01 come out as 0.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<CivilDay>(era * 146097 + static_cast<int>(doe) - 719468);
}

YearMonthDay civilFromDays(CivilDay days) {
  const int z = days + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int y = static_cast<int>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2 ? 1 : 0), m, d};
}

Weekday weekdayOf(CivilDay day) {
  // 1970-01-01 was a Thursday.
  return static_cast<Weekday>(floorMod(static_cast<std::int64_t>(day) + 4, 7));
}

bool isWeekend(CivilDay day) {
  const Weekday w = weekdayOf(day);
  return w == Saturday || w == Sunday;
}

CivilDay addBusinessDays(CivilDay d, int n) {
  // An n of zero or less returns d unchanged even if it is a weekend; one business day after a
  // Friday is the following Monday.
  while (n > 0) {
    ++d;
    if (!isWeekend(d)) --n;
  }
  return d;
}

CivilDay nthWeekdayOfMonth(int year, unsigned month, Weekday weekday, int n) {
  if (n > 0) {
    const CivilDay first = daysFromCivil(year, month, 1);
    // The shift is the days from the 1st to the first matching weekday, always 0..6.
    const int shift = static_cast<int>(floorMod(weekday - weekdayOf(first), 7));
    return first + shift + 7 * (n - 1);
  }
  // An n of 0 also lands here. The last day of the month is the day before the 1st of the next
  // one, with December wrapping into January of the following year.
  const CivilDay last = daysFromCivil(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - 1;
  const int shift = static_cast<int>(floorMod(weekdayOf(last) - weekday, 7));
  return last - shift;
}

// Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
CivilDay easterSunday(int year) {
  const int a = year % 19;
  const int b = year / 100;
  const int c = year % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = ((h + l - 7 * m + 114) % 31) + 1;
  return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

CivilDay utcDayOf(std::int64_t epochMillis) {
  // Floor division puts pre-1970 instants on the earlier day: -1 ms is day -1, not day 0.
  return static_cast<CivilDay>(floorDiv(epochMillis, kMillisPerDay));
}

std::int64_t startOfUtcDay(CivilDay day) { return static_cast<std::int64_t>(day) * kMillisPerDay; }

std::string isoDate(CivilDay day) {
  const YearMonthDay ymd = civilFromDays(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", ymd.year, ymd.month, ymd.day);
  return buf;
}

std::string isoTimestamp(std::int64_t epochMillis) {
  const CivilDay day = utcDayOf(epochMillis);
  // Because the day comes from floor division, rest is always in [0, kMillisPerDay), so every
  // printed field is non-negative.
  const std::int64_t rest = epochMillis - startOfUtcDay(day);
  const YearMonthDay ymd = civilFromDays(day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", ymd.year, ymd.month, ymd.day,
                static_cast<int>(rest / kMillisPerHour), static_cast<int>(rest / kMillisPerMinute % 60),
                static_cast<int>(rest / kMillisPerSecond % 60), static_cast<int>(rest % 1000));
  return buf;
}

std::optional<CivilDay> parseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto y = digits(0, 4);
  const auto m = digits(5, 2);
  const auto d = digits(8, 2);
  // The upper bound on the day is left to the round trip below.
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  const CivilDay day = daysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d));
  const YearMonthDay back = civilFromDays(day);
  // daysFromCivil rolls an overflowing day into the next month (2025-02-30 becomes 2025-03-02), so
  // a mismatch on the way back rejects that date.
  if (back.month != static_cast<unsigned>(*m) || back.day != static_cast<unsigned>(*d)) return std::nullopt;
  return day;
}

bool observesDaylightTime(const TimeZone& zone, CivilDay localDate) {
  const int year = civilFromDays(localDate).year;
  switch (zone.daylight) {
    case DaylightRule::None:
      return false;
    case DaylightRule::UnitedStates:
      // Each rule is a half-open range of local dates: the switch-over Sunday into summer time
      // counts as daylight time and the one back counts as standard.
      return localDate >= nthWeekdayOfMonth(year, 3, Sunday, 2) && localDate < nthWeekdayOfMonth(year, 11, Sunday, 1);
    case DaylightRule::EuropeanUnion:
      return localDate >= nthWeekdayOfMonth(year, 3, Sunday, -1) && localDate < nthWeekdayOfMonth(year, 10, Sunday, -1);
    case DaylightRule::SouthEasternAustralia:
      // The southern summer wraps around the new year, so the two bounds are joined with OR rather
      // than AND.
      return localDate >= nthWeekdayOfMonth(year, 10, Sunday, 1) || localDate < nthWeekdayOfMonth(year, 4, Sunday, 1);
  }
  return false;
}

int utcOffsetMinutes(const TimeZone& zone, CivilDay localDate) {
  return zone.standardOffsetMinutes + (observesDaylightTime(zone, localDate) ? 60 : 0);
}

std::int64_t localToUtcMillis(const TimeZone& zone, CivilDay localDate, int minuteOfDay) {
  // The offset is taken from localDate itself, even when minuteOfDay runs past midnight into the
  // next day.
  return startOfUtcDay(localDate) +
         static_cast<std::int64_t>(minuteOfDay - utcOffsetMinutes(zone, localDate)) * kMillisPerMinute;
}

CivilDay localDateOf(const TimeZone& zone, std::int64_t epochMillis) {
  const auto dateWithOffset = [&](int offset) {
    return utcDayOf(epochMillis + static_cast<std::int64_t>(offset) * kMillisPerMinute);
  };
  // The date is first found under the standard offset; only if that date observes daylight time is
  // it recomputed with the extra hour.
  const CivilDay standard = dateWithOffset(zone.standardOffsetMinutes);
  if (!observesDaylightTime(zone, standard)) return standard;
  return dateWithOffset(zone.standardOffsetMinutes + 60);
}

}  // namespace vask::market
