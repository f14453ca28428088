/*
 * Turns look-back labels into a Period of sessions, calendar days, months or year-to-date.
 * referenceSession then finds the session whose close a period measures from. Sessions are counted
 * back with previousSession. Calendar spans instead pick an anchor date and fall back to the
 * latest trading date on or before it, with month arithmetic clamped to month length through
 * shiftMonths and daysInMonth.
 */
#include "period.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vask::market {
namespace {

unsigned daysInMonth(int year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

Period make(Period::Unit unit, int count, std::string label) { return Period{unit, count, std::move(label)}; }

}  // namespace

std::optional<Period> parsePeriod(std::string_view label) {
  std::string s;
  // The label is uppercased first, which makes matching case-insensitive.
  for (char c : label) s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (s == "YTD") return make(Period::Unit::YearToDate, 0, "YTD");
  if (s.size() < 2) return std::nullopt;
  const char unit = s.back();
  int n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size() - 1, n);
  // Everything before the unit letter must parse fully as a positive integer, so "-3D", "3.5M" and
  // "D" are rejected.
  if (ec != std::errc() || end != s.data() + s.size() - 1 || n <= 0) return std::nullopt;
  switch (unit) {
    case 'D':
      if (n > 3660) return std::nullopt;
      // One and five days are counted in sessions, as every quote screen does.
      if (n == 1 || n == 5) return make(Period::Unit::Sessions, n, s);
      // Other day counts go to periodOfDays, so "14D" becomes 14 days labelled "2W".
      return periodOfDays(n);
    case 'W':
      if (n > 520) return std::nullopt;
      return periodOfDays(n * 7);
    case 'M':
      if (n > 120) return std::nullopt;
      return make(Period::Unit::Months, n, s);
    case 'Y':
      if (n > 10) return std::nullopt;
      // Years become months, so "2Y" is Months 24 with the label "2Y".
      return make(Period::Unit::Months, 12 * n, s);
    default: return std::nullopt;
  }
}

Period periodOfDays(int days) {
  days = std::clamp(days, 1, 3660);
  if (days % 7 == 0 && days <= 28) return make(Period::Unit::Days, days, std::to_string(days / 7) + "W");
  return make(Period::Unit::Days, days, std::to_string(days) + "D");
}

CivilDay shiftMonths(CivilDay day, int months) {
  const YearMonthDay ymd = civilFromDays(day);
  // Months are counted from year 0, and floorDiv/floorMod keep negative totals correct. Shifting
  // 31 March 2024 back by one month gives February 2024, with the day clamped to 29.
  const int total = ymd.year * 12 + static_cast<int>(ymd.month) - 1 - months;
  const int year = static_cast<int>(floorDiv(total, 12));
  const auto month = static_cast<unsigned>(floorMod(total, 12) + 1);
  return daysFromCivil(year, month, std::min(ymd.day, daysInMonth(year, month)));
}

CivilDay lastTradingDateOnOrBefore(const Venue& venue, CivilDay date) {
  // Holidays never run for more than a couple of weeks.
  for (CivilDay d = date; d > date - 30; --d) {
    if (venue.isTradingDate(d)) return d;
  }
  return date;
}

TradingDay referenceSession(const Venue& venue, const Period& period, const TradingDay& last) {
  CivilDay anchor = last.date;
  switch (period.unit) {
    case Period::Unit::Sessions: {
      TradingDay day = last;
      // "1D" steps back one session, so the reference is the previous session's close.
      for (int i = 0; i < std::max(1, period.count); ++i) day = venue.previousSession(day);
      return day;
    }
    case Period::Unit::Days: anchor = last.date - std::max(1, period.count); break;
    case Period::Unit::Months: anchor = shiftMonths(last.date, std::max(1, period.count)); break;
    case Period::Unit::YearToDate: {
      const YearMonthDay ymd = civilFromDays(last.date);
      // The anchor is 31 December of the prior year, so year-to-date measures from that year's
      // last trading close.
      anchor = daysFromCivil(ymd.year, 1, 1) - 1;
      break;
    }
  }
  return venue.sessionOn(lastTradingDateOnOrBefore(venue, anchor));
}

}  // namespace vask::market
