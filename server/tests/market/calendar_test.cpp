/*
 * Checks the calendar code that venues build on: day numbers counted from 1970-01-01 and their
 * weekdays, Easter and nth-weekday rules, ISO text in and out, session hours in UTC across
 * daylight saving, holiday names with weekend observance, the phase at an instant, the status
 * pointing to the next session, and a day index that counts weekdays.
 */
#include <gtest/gtest.h>

#include <string>

#include "civil_time.h"
#include "holidays.h"
#include "test_clock.h"
#include "venue.h"

namespace vask::market {
namespace {

using testing::date;
using testing::utcMillis;

TEST(CivilTime, DaysRoundTripAndKnownWeekdays) {
  // Steps of 997 days across about 2190 years either side of the epoch check that both conversions
  // round-trip.
  for (CivilDay d = -800000; d <= 800000; d += 997) {
    const YearMonthDay ymd = civilFromDays(d);
    EXPECT_EQ(daysFromCivil(ymd.year, ymd.month, ymd.day), d);
  }
  EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(weekdayOf(date(2024, 1, 1)), Monday);
  EXPECT_EQ(weekdayOf(date(2025, 6, 14)), Saturday);
  EXPECT_EQ(weekdayOf(date(1969, 12, 31)), Wednesday);
}

TEST(CivilTime, EasterAndNthWeekdays) {
  EXPECT_EQ(easterSunday(2000), date(2000, 4, 23));
  EXPECT_EQ(easterSunday(2024), date(2024, 3, 31));
  EXPECT_EQ(easterSunday(2025), date(2025, 4, 20));
  EXPECT_EQ(easterSunday(2026), date(2026, 4, 5));
  EXPECT_EQ(nthWeekdayOfMonth(2025, 11, Thursday, 4), date(2025, 11, 27));
  // A count of -1 asks for the last such weekday of the month.
  EXPECT_EQ(nthWeekdayOfMonth(2025, 5, Monday, -1), date(2025, 5, 26));
  EXPECT_EQ(nthWeekdayOfMonth(2025, 3, Sunday, 2), date(2025, 3, 9));
  EXPECT_EQ(nthWeekdayOfMonth(2024, 10, Sunday, -1), date(2024, 10, 27));
}

TEST(CivilTime, IsoFormattingAndParsing) {
  EXPECT_EQ(isoTimestamp(utcMillis(2025, 6, 16, 13, 5, 9) + 42), "2025-06-16T13:05:09.042Z");
  // One millisecond before the epoch falls on the previous day, so negative times round down
  // rather than toward zero.
  EXPECT_EQ(isoTimestamp(-1), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(isoDate(date(2024, 2, 29)), "2024-02-29");
  EXPECT_EQ(parseIsoDate("2024-02-29"), date(2024, 2, 29));
  // Rejected in turn: 29 February outside a leap year, month 13, an unpadded month, day 0, missing
  // dashes, trailing text and empty input.
  for (const char* bad : {"2025-02-29", "2025-13-01", "2025-1-01", "2025-01-00", "20250101", "2025-01-01T00", ""}) {
    EXPECT_FALSE(parseIsoDate(bad).has_value()) << bad;
  }
}

// Expected open and close are UTC milliseconds for the venue's session on day.
struct OpenCase {
  const char* venue;
  CivilDay day;
  std::int64_t expectedOpenUtc;
  std::int64_t expectedCloseUtc;
};

TEST(Venues, SessionHoursFollowDaylightSaving) {
  // The US and XETRA pairs show the same local session one hour earlier in UTC once daylight
  // saving starts: US opens at 14:30 in January and 13:30 in summer, XETRA at 8:00 and then 7:00.
  const OpenCase cases[] = {
      {"US", date(2025, 1, 15), utcMillis(2025, 1, 15, 14, 30), utcMillis(2025, 1, 15, 21, 0)},
      {"US", date(2025, 7, 15), utcMillis(2025, 7, 15, 13, 30), utcMillis(2025, 7, 15, 20, 0)},
      {"US", date(2025, 3, 10), utcMillis(2025, 3, 10, 13, 30), utcMillis(2025, 3, 10, 20, 0)},  // day after the switch
      {"XETRA", date(2025, 1, 15), utcMillis(2025, 1, 15, 8, 0), utcMillis(2025, 1, 15, 16, 30)},
      {"XETRA", date(2025, 3, 31), utcMillis(2025, 3, 31, 7, 0), utcMillis(2025, 3, 31, 15, 30)},
      {"LSE", date(2025, 7, 15), utcMillis(2025, 7, 15, 7, 0), utcMillis(2025, 7, 15, 15, 30)},
      {"AU", date(2025, 1, 15), utcMillis(2025, 1, 14, 23, 0), utcMillis(2025, 1, 15, 5, 0)},  // summer in Sydney
      {"AU", date(2025, 7, 15), utcMillis(2025, 7, 15, 0, 0), utcMillis(2025, 7, 15, 6, 0)},
      {"HK", date(2025, 7, 15), utcMillis(2025, 7, 15, 1, 30), utcMillis(2025, 7, 15, 8, 0)},
      {"FX", date(2025, 6, 16), utcMillis(2025, 6, 15, 22, 0), utcMillis(2025, 6, 16, 22, 0)},  // Monday opens Sunday
      {"FUTURES", date(2025, 1, 15), utcMillis(2025, 1, 14, 23, 0), utcMillis(2025, 1, 15, 22, 0)},
      {"CRYPTO", date(2025, 6, 14), utcMillis(2025, 6, 14, 0, 0), utcMillis(2025, 6, 15, 0, 0)},
  };
  for (const auto& c : cases) {
    const Venue* v = findVenue(c.venue);
    ASSERT_NE(v, nullptr) << c.venue;
    // sessionOn gives the session belonging to a calendar day, whose open may fall on the previous
    // UTC day, as for AU, FX and FUTURES.
    const TradingDay day = v->sessionOn(c.day);
    EXPECT_EQ(day.openMs, c.expectedOpenUtc) << c.venue << " " << isoDate(c.day);
    EXPECT_EQ(day.closeMs, c.expectedCloseUtc) << c.venue << " " << isoDate(c.day);
  }
}

// calendar selects the rule set that holidayName applies to day.
struct HolidayCase {
  HolidayCalendar calendar;
  CivilDay day;
  const char* expected;  // nullptr: a trading day
};

TEST(Holidays, FixedRulesAndWeekendObservance) {
  // Cases cover weekend observance in both directions, the UK shifting Christmas and Boxing Day
  // past a weekend, a holiday that exists only from 2022, one case for each other calendar, and
  // the None calendar, which has no holidays.
  const HolidayCase cases[] = {
      {HolidayCalendar::UnitedStates, date(2025, 7, 4), "Independence Day"},
      {HolidayCalendar::UnitedStates, date(2026, 7, 3), "Independence Day"},  // Saturday observed on Friday
      {HolidayCalendar::UnitedStates, date(2021, 12, 31), nullptr},           // New Year on a Saturday is not moved back
      {HolidayCalendar::UnitedStates, date(2023, 1, 2), "New Year's Day"},   // Sunday moved to Monday
      {HolidayCalendar::UnitedStates, date(2025, 4, 18), "Good Friday"},
      {HolidayCalendar::UnitedStates, date(2025, 11, 27), "Thanksgiving Day"},
      {HolidayCalendar::UnitedStates, date(2021, 6, 18), nullptr},            // Juneteenth only from 2022
      {HolidayCalendar::UnitedStates, date(2025, 6, 19), "Juneteenth"},
      {HolidayCalendar::UnitedStates, date(2025, 6, 18), nullptr},
      {HolidayCalendar::UnitedKingdom, date(2022, 12, 27), "Christmas Day"},  // Sunday Christmas after Monday Boxing Day
      {HolidayCalendar::UnitedKingdom, date(2021, 12, 27), "Christmas Day"},
      {HolidayCalendar::UnitedKingdom, date(2021, 12, 28), "Boxing Day"},
      {HolidayCalendar::UnitedKingdom, date(2025, 5, 1), nullptr},
      {HolidayCalendar::Germany, date(2025, 12, 24), "Christmas Eve"},
      {HolidayCalendar::Target, date(2025, 4, 21), "Easter Monday"},
      {HolidayCalendar::Brazil, date(2025, 3, 4), "Carnival Tuesday"},
      {HolidayCalendar::Japan, date(2024, 5, 6), "Children's Day"},
      {HolidayCalendar::Switzerland, date(2025, 5, 29), "Ascension Day"},
      {HolidayCalendar::None, date(2025, 12, 25), nullptr},
  };
  for (const auto& c : cases) {
    const auto name = holidayName(c.calendar, c.day);
    if (c.expected == nullptr) {
      // value_or puts any unexpected name into the failure message.
      EXPECT_FALSE(name.has_value()) << isoDate(c.day) << " " << name.value_or("");
    } else {
      // A missing name prints as (none), so it can never equal an expected name.
      EXPECT_EQ(name.value_or("(none)"), c.expected) << isoDate(c.day);
    }
  }
  // Outside the precomputed years the rules still apply.
  EXPECT_EQ(holidayName(HolidayCalendar::UnitedStates, date(2300, 7, 4)).value_or(""), "Independence Day");
}

struct PhaseCase {
  const char* venue;
  std::int64_t t;
  MarketPhase expected;
};

TEST(Venues, PhaseAtInstants) {
  // On this June Monday, US is Open from 13:30 up to 20:00 UTC, PreMarket before and AfterHours
  // after, and Closed by 00:00 UTC. FX runs from Sunday 22:00 to Friday 22:00, and FUTURES is
  // closed between its 22:00 close and 23:00 open.
  const PhaseCase cases[] = {
      {"US", utcMillis(2025, 6, 16, 13, 29), MarketPhase::PreMarket},
      {"US", utcMillis(2025, 6, 16, 13, 30), MarketPhase::Open},
      {"US", utcMillis(2025, 6, 16, 19, 59, 59), MarketPhase::Open},
      {"US", utcMillis(2025, 6, 16, 20, 0), MarketPhase::AfterHours},
      {"US", utcMillis(2025, 6, 17, 0, 0), MarketPhase::Closed},
      {"US", utcMillis(2025, 6, 14, 15, 0), MarketPhase::Closed},   // Saturday
      {"US", utcMillis(2025, 7, 4, 15, 0), MarketPhase::Closed},    // holiday
      {"US", utcMillis(2025, 7, 4, 9, 0), MarketPhase::Closed},     // no pre-market on a holiday
      {"FX", utcMillis(2025, 6, 15, 21, 59), MarketPhase::Closed},  // Sunday before the open
      {"FX", utcMillis(2025, 6, 15, 22, 0), MarketPhase::Open},
      {"FX", utcMillis(2025, 6, 20, 22, 0), MarketPhase::Closed},   // Friday close
      {"FX", utcMillis(2025, 6, 18, 22, 0), MarketPhase::Open},     // mid-week day boundary
      {"FUTURES", utcMillis(2025, 1, 15, 22, 30), MarketPhase::Closed},  // daily break
      {"FUTURES", utcMillis(2025, 1, 15, 23, 0), MarketPhase::Open},
      {"CRYPTO", utcMillis(2025, 6, 14, 3, 0), MarketPhase::Open},
      {"KO", utcMillis(2025, 6, 16, 13, 0), MarketPhase::Closed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findVenue(c.venue)->phaseAt(c.t), c.expected) << c.venue << " " << isoTimestamp(c.t);
  }
}

TEST(Venues, StatusOnAHolidayPointsToTheNextSession) {
  // Friday 4 July 2025 is a holiday, so the last session is Thursday 3 July and the next is Monday
  // 7 July at 13:30 UTC, past the weekend; its minute of the day is 13 * 60 + 30 = 810.
  const VenueStatus s = venueStatus(*findVenue("US"), utcMillis(2025, 7, 4, 15, 0));
  EXPECT_EQ(s.phase, MarketPhase::Closed);
  EXPECT_EQ(s.holiday.value_or(""), "Independence Day");
  EXPECT_EQ(s.last.date, date(2025, 7, 3));
  EXPECT_EQ(s.nextOpenMs, utcMillis(2025, 7, 7, 13, 30));
  EXPECT_EQ(s.nextCloseMs, utcMillis(2025, 7, 7, 20, 0));
  EXPECT_EQ(utcMinuteOfDay(s.nextOpenMs), 13 * 60 + 30);
}

TEST(Venues, WeekdayIndexSkipsWeekendsOnly) {
  const Venue& us = *findVenue("US");
  // dayIndex grows by one per weekday, holiday or not: Friday to Monday is 1 and a full week is 5,
  // also in 1960. CRYPTO counts every day, so Friday to Monday is 3.
  EXPECT_EQ(us.dayIndex(date(2025, 6, 16)) - us.dayIndex(date(2025, 6, 13)), 1);  // Friday -> Monday
  EXPECT_EQ(us.dayIndex(date(2025, 6, 17)) - us.dayIndex(date(2025, 6, 16)), 1);
  EXPECT_EQ(us.dayIndex(date(2025, 6, 23)) - us.dayIndex(date(2025, 6, 16)), 5);
  EXPECT_EQ(us.dayIndex(date(1960, 1, 8)) - us.dayIndex(date(1960, 1, 1)), 5);  // before the epoch too
  const Venue& crypto = *findVenue("CRYPTO");
  EXPECT_EQ(crypto.dayIndex(date(2025, 6, 16)) - crypto.dayIndex(date(2025, 6, 13)), 3);
}

}  // namespace
}  // namespace vask::market
