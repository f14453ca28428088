/*
 * Generates the economic calendar from a seed. Each indicator in a fixed table carries a release
 * rule, a local release time and a statistical shape. releasesOf turns a time window into the
 * reference periods released inside it, and figure and consensus map (seed, indicator, period) to
 * numbers with no stored state. events joins these into time-ordered events. meetings replays Fed
 * or ECB decisions from a fixed starting rate, each reading an inflation figure from the same
 * generator. policyRate replays those meetings again to find the rate in force.
 */
#include "macro_calendar.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "brownian_bridge.h"
#include "counter_random.h"
#include "venue.h"

namespace vask::market {
namespace {

// The number is the zone's standard offset from UTC in minutes, so -300 is five hours behind and
// 60 one hour ahead, with the named daylight rule on top.
constexpr TimeZone kNewYork{"America/New_York", -300, DaylightRule::UnitedStates};
constexpr TimeZone kFrankfurt{"Europe/Berlin", 60, DaylightRule::EuropeanUnion};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

enum class Cadence { Monthly, Quarterly, Weekly };

// One scheduled indicator: when it comes out and how its figure moves.
struct Indicator {
  const char* key;
  const char* country;
  const char* name;
  const char* importance;
  const char* unit;
  // Quarterly indicators are released only for reference months 3, 6, 9 and 12; weekly ones ignore
  // releaseDate and are placed on Thursdays by releasesOf.
  Cadence cadence;
  double mean;        // level the figure wanders around
  // Zero removes the slow component entirely, which the month-on-month series use.
  double persistent;  // size of the slow wandering (a pinned walk's units)
  double noise;       // release-to-release noise
  // The spread of actual minus forecast: consensus subtracts surprise times a standard normal draw
  // from the actual.
  double surprise;    // typical miss of the consensus
  int decimals;
  // The release date of the figure for a reference month (or quarter, or week start).
  std::function<CivilDay(int year, unsigned month)> releaseDate;
  const TimeZone* zone;
  // Local minutes after midnight in zone; 8 * 60 + 30 is 08:30.
  int minuteOfDay;
};

// A Saturday moves to the following Monday; only weekends are skipped.
CivilDay weekdayOnOrAfter(CivilDay d) {
  while (isWeekend(d)) ++d;
  return d;
}

CivilDay lastBusinessDay(int year, unsigned month) {
  // The last day of a month is found as the day before the first of the next, with December
  // rolling to January of year + 1.
  CivilDay d = (month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1)) - 1;
  while (isWeekend(d)) --d;
  return d;
}

// The month after a reference month.
std::pair<int, unsigned> next(int year, unsigned month) { return month == 12 ? std::pair{year + 1, 1u} : std::pair{year, month + 1}; }

// Built once on first use. The order of this list is also the order of events released at the same
// instant, because events sorts stably. Most rules shift to the month after the reference month.
// Consumer Confidence and the eurozone flash CPI come out inside the reference month itself.
const std::vector<Indicator>& indicators() {
  static const std::vector<Indicator> kAll = {
      {"us-cpi-yoy", "US", "CPI (YoY)", "high", "%", Cadence::Monthly, 2.8, 0.35, 0.05, 0.1, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return nthWeekdayOfMonth(ny, nm, Wednesday, 2); }, &kNewYork, 8 * 60 + 30},
      {"us-cpi-mom", "US", "CPI (MoM)", "high", "%", Cadence::Monthly, 0.22, 0.0, 0.12, 0.1, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return nthWeekdayOfMonth(ny, nm, Wednesday, 2); }, &kNewYork, 8 * 60 + 30},
      {"us-core-cpi-yoy", "US", "Core CPI (YoY)", "high", "%", Cadence::Monthly, 3.0, 0.3, 0.04, 0.1, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return nthWeekdayOfMonth(ny, nm, Wednesday, 2); }, &kNewYork, 8 * 60 + 30},
      {"us-ppi-mom", "US", "PPI (MoM)", "high", "%", Cadence::Monthly, 0.2, 0.0, 0.3, 0.2, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return nthWeekdayOfMonth(ny, nm, Wednesday, 2) + 1; }, &kNewYork, 8 * 60 + 30},
      {"us-nfp", "US", "Nonfarm Payrolls", "high", "K", Cadence::Monthly, 140, 40, 45, 50, 0,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return nthWeekdayOfMonth(ny, nm, Friday, 1); }, &kNewYork, 8 * 60 + 30},
      {"us-unemployment", "US", "Unemployment Rate", "high", "%", Cadence::Monthly, 4.2, 0.25, 0.05, 0.1, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return nthWeekdayOfMonth(ny, nm, Friday, 1); }, &kNewYork, 8 * 60 + 30},
      {"us-retail-sales", "US", "Retail Sales (MoM)", "high", "%", Cadence::Monthly, 0.3, 0.0, 0.5, 0.4, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return weekdayOnOrAfter(daysFromCivil(ny, nm, 15)); }, &kNewYork, 8 * 60 + 30},
      {"us-ism-manufacturing", "US", "ISM Manufacturing PMI", "high", "", Cadence::Monthly, 49.5, 1.5, 0.8, 1.0, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return weekdayOnOrAfter(daysFromCivil(ny, nm, 1)); }, &kNewYork, 10 * 60},
      {"us-pce-yoy", "US", "PCE Price Index (YoY)", "high", "%", Cadence::Monthly, 2.6, 0.3, 0.04, 0.1, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return lastBusinessDay(ny, nm); }, &kNewYork, 8 * 60 + 30},
      {"us-gdp-qoq", "US", "GDP Growth Rate (QoQ, annualised)", "high", "%", Cadence::Quarterly, 2.1, 0.5, 0.9, 0.4, 1,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return nthWeekdayOfMonth(ny, nm, Thursday, -1); }, &kNewYork, 8 * 60 + 30},
      {"us-consumer-confidence", "US", "Consumer Confidence", "medium", "", Cadence::Monthly, 100, 4, 2.5, 3, 1,
       [](int y, unsigned m) { return nthWeekdayOfMonth(y, m, Tuesday, -1); }, &kNewYork, 10 * 60},
      {"us-housing-starts", "US", "Housing Starts", "medium", "K", Cadence::Monthly, 1350, 60, 50, 50, 0,
       [](int y, unsigned m) { auto [ny, nm] = next(y, m); return weekdayOnOrAfter(daysFromCivil(ny, nm, 17)); }, &kNewYork, 8 * 60 + 30},
      {"us-jobless-claims", "US", "Initial Jobless Claims", "medium", "K", Cadence::Weekly, 225, 10, 9, 8, 0,
       [](int, unsigned) { return CivilDay{0}; }, &kNewYork, 8 * 60 + 30},
      {"ez-cpi-yoy", "EU", "Eurozone CPI Flash (YoY)", "high", "%", Cadence::Monthly, 2.1, 0.3, 0.05, 0.1, 1,
       [](int y, unsigned m) { return lastBusinessDay(y, m); }, &kFrankfurt, 11 * 60},
  };
  return kAll;
}

// Expects month in 1..12; (2026, 3) gives "Mar 2026".
std::string monthLabel(int year, unsigned month) { return std::string(kMonths[month - 1]) + " " + std::to_string(year); }

double roundFigure(double v, int decimals) {
  // With one decimal, s is 10 and 2.847 becomes 2.8; with zero decimals s is 1 and the figure is a
  // whole number.
  const double s = std::pow(10.0, decimals);
  return std::round(v * s) / s;
}

// The true figure of an indicator for a period number (months, quarters or weeks since 1970).
double figure(std::uint64_t seed, const Indicator& ind, std::int64_t period) {
  // The key depends only on seed and indicator, so a period's figure is the same on every call.
  // This is why an event's previous equals the actual of the release before it.
  const std::uint64_t key = hashKey(seed, hashText(std::string("macro:") + ind.key));
  const PinnedWalk walk(key, 48, static_cast<std::int64_t>(hashKey(key, 1) % 48));
  // A pinned walk of 48 steps has a standard deviation near 3.5 at its widest.
  const double slow = ind.persistent * walk.at(period) / 3.5;
  // The noise draw is indexed by period alone, so it is independent from release to release while
  // the walk carries the slow drift.
  return roundFigure(ind.mean + slow + ind.noise * normalAt(key, static_cast<std::uint64_t>(period)), ind.decimals);
}

double consensus(std::uint64_t seed, const Indicator& ind, std::int64_t period, double actual) {
  // A different key prefix from figure keeps the consensus miss unrelated to the noise in the
  // figure itself.
  const std::uint64_t key = hashKey(seed, hashText(std::string("consensus:") + ind.key));
  // Actual 2.8 with surprise 0.1 and a draw of 1.3 gives 2.67, shown as 2.7.
  return roundFigure(actual - ind.surprise * normalAt(key, static_cast<std::uint64_t>(period)), ind.decimals);
}

// period is the index passed to figure and consensus: months since year 0 for monthly indicators,
// quarters for quarterly and weeks for weekly; label is the text shown to users.
struct Release {
  std::int64_t period;
  std::string label;
  std::int64_t timeMs;
};

// Releases of an indicator timed in [fromMs, toMs].
std::vector<Release> releasesOf(const Indicator& ind, std::int64_t fromMs, std::int64_t toMs) {
  std::vector<Release> out;
  // The day range is widened by one on each side because a local release time can fall on a
  // neighbouring UTC day; the exact millisecond check follows for each candidate.
  const CivilDay from = utcDayOf(fromMs) - 1, to = utcDayOf(toMs) + 1;
  if (ind.cadence == Cadence::Weekly) {
    // Thursdays, for the week ending the Saturday before.
    for (CivilDay d = from; d <= to; ++d) {
      if (weekdayOf(d) != Thursday) continue;
      const std::int64_t t = localToUtcMillis(*ind.zone, d, ind.minuteOfDay);
      if (t < fromMs || t > toMs) continue;
      // Thursday minus 11 days is the Sunday starting the week that ends on the Saturday five days
      // before the release.
      const CivilDay weekStart = d - 11;  // the Sunday opening the week reported
      // Consecutive Sundays are seven days apart, so weekStart / 7 steps by one per week and
      // period - 1 is the previous week.
      out.push_back({weekStart / 7, "week of " + isoDate(weekStart), t});
    }
    return out;
  }
  // Reference months whose release may fall in the window.
  const YearMonthDay a = civilFromDays(from - 70);
  const YearMonthDay b = civilFromDays(to);
  // m counts months as year * 12 + month - 1, so one loop variable crosses year boundaries;
  // floorDiv and floorMod turn it back into a year and a 1-based month.
  for (std::int64_t m = a.year * 12 + a.month - 1; m <= b.year * 12 + b.month - 1; ++m) {
    const int year = static_cast<int>(floorDiv(m, 12));
    const auto month = static_cast<unsigned>(floorMod(m, 12) + 1);
    if (ind.cadence == Cadence::Quarterly && month % 3 != 0) continue;
    const CivilDay date = ind.releaseDate(year, month);
    const std::int64_t t = localToUtcMillis(*ind.zone, date, ind.minuteOfDay);
    if (t < fromMs || t > toMs) continue;
    if (ind.cadence == Cadence::Quarterly) {
      // For quarter-end months m / 3 counts quarters: March 2026 is m = 24314, giving period 8104,
      // while June gives 8105. month / 3 gives the quarter number in "Q1 2026".
      out.push_back({m / 3, "Q" + std::to_string(month / 3) + " " + std::to_string(year), t});
    } else {
      out.push_back({m, monthLabel(year, month), t});
    }
  }
  return out;
}

// Meeting days: the Federal Reserve's eight two-day meetings and the ECB's eight Thursdays.
std::vector<CivilDay> fedDecisionDays(int year) {
  // Each entry is the Wednesday a meeting ends; -1 asks for the last such weekday of the month.
  return {nthWeekdayOfMonth(year, 1, Wednesday, -1), nthWeekdayOfMonth(year, 3, Wednesday, 3),
          nthWeekdayOfMonth(year, 4, Wednesday, -1), nthWeekdayOfMonth(year, 6, Wednesday, 3),
          nthWeekdayOfMonth(year, 7, Wednesday, -1), nthWeekdayOfMonth(year, 9, Wednesday, 3),
          nthWeekdayOfMonth(year, 10, Wednesday, -1), nthWeekdayOfMonth(year, 12, Wednesday, 2)};
}
// One Thursday per meeting month, eight a year, with each month's week index fixed here.
std::vector<CivilDay> ecbDecisionDays(int year) {
  return {nthWeekdayOfMonth(year, 1, Thursday, -1), nthWeekdayOfMonth(year, 3, Thursday, 2),
          nthWeekdayOfMonth(year, 4, Thursday, 3),  nthWeekdayOfMonth(year, 6, Thursday, 1),
          nthWeekdayOfMonth(year, 7, Thursday, 4),  nthWeekdayOfMonth(year, 9, Thursday, 2),
          nthWeekdayOfMonth(year, 10, Thursday, -1), nthWeekdayOfMonth(year, 12, Thursday, 3)};
}

// An unknown key falls back to the first indicator in the table rather than failing.
const Indicator& indicatorNamed(const char* key) {
  for (const auto& i : indicators())
    if (std::string_view(i.key) == key) return i;
  return indicators().front();
}

}  // namespace

std::vector<MacroEvent> MacroCalendar::events(std::int64_t fromMs, std::int64_t toMs, std::int64_t atMs) const {
  std::vector<MacroEvent> out;
  for (const Indicator& ind : indicators()) {
    for (const Release& r : releasesOf(ind, fromMs, toMs)) {
      MacroEvent e;
      // The suffix is the numeric period, so a March 2026 CPI release gets the id
      // "us-cpi-yoy-24314".
      e.id = std::string(ind.key) + "-" + std::to_string(r.period);
      e.country = ind.country;
      e.name = ind.name;
      e.importance = ind.importance;
      e.period = r.label;
      e.unit = ind.unit;
      e.timeMs = r.timeMs;
      const double actual = figure(seed_, ind, r.period);
      e.previous = figure(seed_, ind, r.period - 1);
      // The forecast is derived from the actual, so it is filled in both before and after release.
      e.forecast = consensus(seed_, ind, r.period, actual);
      // A release exactly at atMs already counts as released.
      if (r.timeMs <= atMs) e.actual = actual;
      out.push_back(std::move(e));
    }
  }
  // A stable sort keeps table order among releases at the same instant, such as the two 08:30 CPI
  // prints.
  std::stable_sort(out.begin(), out.end(), [](const MacroEvent& a, const MacroEvent& b) { return a.timeMs < b.timeMs; });
  return out;
}

std::vector<RateDecision> MacroCalendar::meetings(const std::string& bank, CivilDay from, CivilDay to,
                                                  std::int64_t atMs) const {
  // Any bank string other than "FED" is treated as the ECB.
  const bool fed = bank == "FED";
  const Indicator& inflation = indicatorNamed(fed ? "us-cpi-yoy" : "ez-cpi-yoy");
  const double neutral = fed ? 3.0 : 1.75;       // the rate the bank drifts to with inflation on target
  const double target = fed ? 2.0 : 2.0;
  // Replayed from a known starting point: the end of 2024.
  double lower = fed ? 4.25 : 3.00;
  std::vector<RateDecision> out;
  const int lastYear = civilFromDays(to).year;
  // Every meeting from 2025 up to the year of to is replayed whatever from is, because each
  // decision starts from the rate the previous one left. If to is before 2025, the result is
  // empty.
  for (int year = 2025; year <= lastYear; ++year) {
    for (CivilDay day : fed ? fedDecisionDays(year) : ecbDecisionDays(year)) {
      // The bank reads the last inflation print before it meets.
      const YearMonthDay ymd = civilFromDays(day);
      // The meeting month minus two: a March meeting reads January's figure, which comes out on
      // the second Wednesday of February, ahead of the meeting.
      const std::int64_t period = ymd.year * 12 + static_cast<int>(ymd.month) - 3;
      const double cpi = figure(seed_, inflation, period);
      // For the Fed, inflation at 3.0 wants 3.0 + 1.5 * 1.0 = 4.5. Against a lower bound of 4.25
      // the gap is 0.25, inside the half-point band, so the Fed holds.
      const double wanted = neutral + 1.5 * (cpi - target);
      std::string move = "hold";
      if (wanted - lower > 0.5) move = "hike";
      else if (wanted - lower < -0.5) move = "cut";
      // Each meeting moves at most a quarter point, so a large gap closes over several meetings.
      const double step = move == "hike" ? 0.25 : move == "cut" ? -0.25 : 0.0;
      const double after = std::clamp(lower + step, 0.0, 8.0);
      RateDecision d;
      d.bank = fed ? "Federal Reserve" : "European Central Bank";
      d.endDate = day;
      // Fed meetings span two days ending on the decision day; ECB meetings are a single day.
      d.startDate = fed ? day - 1 : day;
      // Announcements come at 14:00 New York time and 14:15 Frankfurt time, with local daylight
      // saving applied.
      d.timeMs = fed ? localToUtcMillis(kNewYork, day, 14 * 60) : localToUtcMillis(kFrankfurt, day, 14 * 60 + 15);
      d.type = "meeting";
      // Markets usually see it coming; now and then the bank surprises them.
      const bool surprise = uniform01(hashKey(seed_, hashText(bank), static_cast<std::uint64_t>(day))) < 0.12;
      // On a surprise, a real hold is expected as a move toward the wanted rate, and a real move
      // is expected as a hold.
      d.forecast = surprise ? (move == "hold" ? (wanted > lower ? "hike" : "cut") : "hold") : move;
      // Before the announcement the bounds show the rate the forecast implies, clamped the same
      // way; afterwards they show the rate actually set.
      const double shown = d.timeMs <= atMs ? after : std::clamp(lower + (d.forecast == "hike" ? 0.25 : d.forecast == "cut" ? -0.25 : 0.0), 0.0, 8.0);
      if (d.timeMs <= atMs) d.decision = move;
      d.lowerBound = shown;
      d.upperBound = fed ? shown + 0.25 : shown;
      // The rate chain advances even for meetings outside [from, to], so later meetings start from
      // the right level.
      lower = after;
      if (day >= from && day <= to) out.push_back(std::move(d));
    }
  }
  return out;
}

std::pair<double, double> MacroCalendar::policyRate(const std::string& bank, std::int64_t atMs) const {
  const CivilDay today = utcDayOf(atMs);
  // Meetings from the start of 2025 through today are replayed; the last one already announced at
  // atMs sets the rate. A meeting later the same day has no decision yet and does not count.
  const auto past = meetings(bank, daysFromCivil(2025, 1, 1), today, atMs);
  // These starting rates have to match the ones in meetings, or the rate before the first 2025
  // decision would disagree.
  double lower = bank == "FED" ? 4.25 : 3.00;
  for (const auto& m : past)
    if (m.decision) lower = m.lowerBound;
  return {lower, bank == "FED" ? lower + 0.25 : lower};
}

}  // namespace vask::market
