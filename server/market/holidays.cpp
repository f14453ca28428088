/*
 * Decides whether a local date is an exchange holiday from per-calendar rule lists. Each rule
 * gives a nominal date per year: a fixed day, an n-th weekday or an offset from Easter Sunday.
 * holidaysOfYear keeps weekday holidays first, then moves or drops weekend ones by the rule's
 * observance. For 1960 to 2160 every calendar's holidays are computed once into one date-sorted
 * list per calendar and searched by binary search; dates outside that range recompute their year's
 * list on each call.
 */
#include "holidays.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace vask::market {
namespace {

enum class Kind { Fixed, NthWeekday, EasterOffset };

// What happens when a holiday falls on a weekend.
enum class Observance {
  None,             // lost
  NearestWeekday,   // Saturday -> Friday, Sunday -> Monday
  SundayToMonday,   // Saturday lost, Sunday -> Monday
  NextFreeWeekday,  // moved to the next weekday that is not already a holiday
};

// One holiday rule; which fields matter depends on kind, and years before fromYear skip the rule,
// so 0 applies it to every tabled year.
struct Rule {
  Kind kind;
  unsigned month;  // Fixed, NthWeekday
  int value;       // Fixed: day of month; NthWeekday: n (negative = last); EasterOffset: days from Easter
  Weekday weekday; // NthWeekday
  Observance observance;
  std::string_view name;
  int fromYear = 0;
};

// The weekday field is ignored for fixed rules; fromYear lets a holiday start later, as Juneteenth
// does from 2022.
constexpr Rule fixed(unsigned month, int day, std::string_view name, Observance o = Observance::None, int fromYear = 0) {
  return {Kind::Fixed, month, day, Sunday, o, name, fromYear};
}
constexpr Rule nth(unsigned month, Weekday weekday, int n, std::string_view name) {
  return {Kind::NthWeekday, month, n, weekday, Observance::None, name, 0};
}
// Month is ignored; the value is days from Easter Sunday, e.g. -2 for Good Friday and 1 for Easter
// Monday.
constexpr Rule easter(int offset, std::string_view name) {
  return {Kind::EasterOffset, 0, offset, Sunday, Observance::None, name, 0};
}

constexpr Observance kNearest = Observance::NearestWeekday;
constexpr Observance kSunMon = Observance::SundayToMonday;
constexpr Observance kNextFree = Observance::NextFreeWeekday;

// N-th weekday and Easter rules never land on a weekend here, so only fixed dates use observance;
// e.g. 4 July on a Saturday is kept on Friday 3 July.
constexpr std::array kUnitedStates{
    fixed(1, 1, "New Year's Day", kSunMon),
    nth(1, Monday, 3, "Martin Luther King Jr. Day"),
    nth(2, Monday, 3, "Washington's Birthday"),
    easter(-2, "Good Friday"),
    nth(5, Monday, -1, "Memorial Day"),
    fixed(6, 19, "Juneteenth", kNearest, 2022),
    fixed(7, 4, "Independence Day", kNearest),
    nth(9, Monday, 1, "Labor Day"),
    nth(11, Thursday, 4, "Thanksgiving Day"),
    fixed(12, 25, "Christmas Day", kNearest),
};

constexpr std::array kGermany{
    fixed(1, 1, "New Year's Day"),        easter(-2, "Good Friday"),    easter(1, "Easter Monday"),
    fixed(5, 1, "Labour Day"),            fixed(12, 24, "Christmas Eve"), fixed(12, 25, "Christmas Day"),
    fixed(12, 26, "St. Stephen's Day"),   fixed(12, 31, "New Year's Eve"),
};

constexpr std::array kTarget{
    fixed(1, 1, "New Year's Day"), easter(-2, "Good Friday"),   easter(1, "Easter Monday"),
    fixed(5, 1, "Labour Day"),     fixed(12, 25, "Christmas Day"), fixed(12, 26, "Boxing Day"),
};

// Example with 25 December on a Saturday: Christmas moves past the weekend to Monday 27th and
// Boxing Day, finding the 27th taken, to Tuesday 28th.
constexpr std::array kUnitedKingdom{
    fixed(1, 1, "New Year's Day", kNextFree),
    easter(-2, "Good Friday"),
    easter(1, "Easter Monday"),
    nth(5, Monday, 1, "Early May Bank Holiday"),
    nth(5, Monday, -1, "Spring Bank Holiday"),
    nth(8, Monday, -1, "Summer Bank Holiday"),
    fixed(12, 25, "Christmas Day", kNextFree),
    fixed(12, 26, "Boxing Day", kNextFree),
};

constexpr std::array kSwitzerland{
    fixed(1, 1, "New Year's Day"),     fixed(1, 2, "Berchtold's Day"),    easter(-2, "Good Friday"),
    easter(1, "Easter Monday"),        easter(39, "Ascension Day"),       easter(50, "Whit Monday"),
    fixed(5, 1, "Labour Day"),         fixed(8, 1, "Swiss National Day"), fixed(12, 24, "Christmas Eve"),
    fixed(12, 25, "Christmas Day"),    fixed(12, 26, "St. Stephen's Day"), fixed(12, 31, "New Year's Eve"),
};

// If 25 December is a Sunday, Boxing Day holds Monday 26th from the first pass, so Christmas's
// move to Monday finds the day taken and is dropped.
constexpr std::array kHongKong{
    fixed(1, 1, "New Year's Day", kSunMon),
    easter(-2, "Good Friday"),
    easter(1, "Easter Monday"),
    fixed(5, 1, "Labour Day", kSunMon),
    fixed(7, 1, "HKSAR Establishment Day", kSunMon),
    fixed(10, 1, "National Day", kSunMon),
    fixed(12, 25, "Christmas Day", kSunMon),
    fixed(12, 26, "Boxing Day", kNextFree),
};

constexpr std::array kSouthKorea{
    fixed(1, 1, "New Year's Day"),           fixed(3, 1, "Independence Movement Day"),
    fixed(5, 5, "Children's Day"),           fixed(6, 6, "Memorial Day"),
    fixed(8, 15, "Liberation Day"),          fixed(10, 3, "National Foundation Day"),
    fixed(10, 9, "Hangul Day"),              fixed(12, 25, "Christmas Day"),
    fixed(12, 31, "Year-End Market Closure"),
};

constexpr std::array kTaiwan{
    fixed(1, 1, "New Year's Day"), fixed(2, 28, "Peace Memorial Day"), fixed(4, 4, "Children's Day"),
    fixed(5, 1, "Labor Day"),      fixed(10, 10, "National Day"),
};

// Children's Day uses the next free weekday so that, with 5 May on a Sunday, it lands on Monday 6
// May.
constexpr std::array kJapan{
    fixed(1, 1, "New Year's Day"),
    fixed(1, 2, "Market Holiday"),
    fixed(1, 3, "Market Holiday"),
    nth(1, Monday, 2, "Coming of Age Day"),
    fixed(2, 11, "National Foundation Day", kSunMon),
    fixed(2, 23, "Emperor's Birthday", kSunMon, 2020),
    fixed(4, 29, "Showa Day", kSunMon),
    fixed(5, 3, "Constitution Memorial Day"),
    fixed(5, 4, "Greenery Day"),
    fixed(5, 5, "Children's Day", kNextFree),
    nth(7, Monday, 3, "Marine Day"),
    fixed(8, 11, "Mountain Day", kSunMon),
    nth(9, Monday, 3, "Respect for the Aged Day"),
    nth(10, Monday, 2, "Sports Day"),
    fixed(11, 3, "Culture Day", kSunMon),
    fixed(11, 23, "Labor Thanksgiving Day", kSunMon),
    fixed(12, 31, "Market Holiday"),
};

constexpr std::array kAustralia{
    fixed(1, 1, "New Year's Day", kNextFree),
    fixed(1, 26, "Australia Day", kNextFree),
    easter(-2, "Good Friday"),
    easter(1, "Easter Monday"),
    fixed(4, 25, "Anzac Day"),
    nth(6, Monday, 2, "King's Birthday"),
    fixed(12, 25, "Christmas Day", kNextFree),
    fixed(12, 26, "Boxing Day", kNextFree),
};

constexpr std::array kBrazil{
    fixed(1, 1, "New Year's Day"),
    easter(-48, "Carnival Monday"),
    easter(-47, "Carnival Tuesday"),
    easter(-2, "Good Friday"),
    fixed(4, 21, "Tiradentes Day"),
    fixed(5, 1, "Labour Day"),
    easter(60, "Corpus Christi"),
    fixed(9, 7, "Independence Day"),
    fixed(10, 12, "Our Lady of Aparecida"),
    fixed(11, 2, "All Souls' Day"),
    fixed(11, 15, "Republic Day"),
    fixed(11, 20, "Black Consciousness Day", Observance::None, 2024),
    fixed(12, 24, "Christmas Eve"),
    fixed(12, 25, "Christmas Day"),
    fixed(12, 31, "New Year's Eve"),
};

constexpr std::array kMexico{
    fixed(1, 1, "New Year's Day"),
    nth(2, Monday, 1, "Constitution Day"),
    nth(3, Monday, 3, "Benito Juárez's Birthday"),
    easter(-3, "Holy Thursday"),
    easter(-2, "Good Friday"),
    fixed(5, 1, "Labour Day"),
    fixed(9, 16, "Independence Day"),
    nth(11, Monday, 3, "Revolution Day"),
    fixed(12, 12, "Our Lady of Guadalupe"),
    fixed(12, 25, "Christmas Day"),
};

constexpr std::array kArgentina{
    fixed(1, 1, "New Year's Day"),
    easter(-48, "Carnival Monday"),
    easter(-47, "Carnival Tuesday"),
    fixed(3, 24, "Day of Remembrance for Truth and Justice"),
    fixed(4, 2, "Malvinas Day"),
    easter(-3, "Holy Thursday"),
    easter(-2, "Good Friday"),
    fixed(5, 1, "Labour Day"),
    fixed(5, 25, "May Revolution Day"),
    fixed(6, 20, "Flag Day"),
    fixed(7, 9, "Independence Day"),
    fixed(12, 8, "Immaculate Conception"),
    fixed(12, 25, "Christmas Day"),
};

// Calendar None and any value not listed map to an empty span, which holidayName reports as no
// holiday.
std::span<const Rule> rulesOf(HolidayCalendar calendar) {
  switch (calendar) {
    case HolidayCalendar::None: return {};
    case HolidayCalendar::UnitedStates: return kUnitedStates;
    case HolidayCalendar::Germany: return kGermany;
    case HolidayCalendar::Target: return kTarget;
    case HolidayCalendar::UnitedKingdom: return kUnitedKingdom;
    case HolidayCalendar::Switzerland: return kSwitzerland;
    case HolidayCalendar::HongKong: return kHongKong;
    case HolidayCalendar::SouthKorea: return kSouthKorea;
    case HolidayCalendar::Taiwan: return kTaiwan;
    case HolidayCalendar::Japan: return kJapan;
    case HolidayCalendar::Australia: return kAustralia;
    case HolidayCalendar::Brazil: return kBrazil;
    case HolidayCalendar::Mexico: return kMexico;
    case HolidayCalendar::Argentina: return kArgentina;
  }
  return {};
}

// Negative n for an n-th weekday rule picks from the end of the month, as Memorial Day's -1 takes
// the last Monday.
CivilDay nominalDate(const Rule& rule, int year) {
  switch (rule.kind) {
    case Kind::Fixed: return daysFromCivil(year, rule.month, static_cast<unsigned>(rule.value));
    case Kind::NthWeekday: return nthWeekdayOfMonth(year, rule.month, rule.weekday, rule.value);
    case Kind::EasterOffset: return easterSunday(year) + rule.value;
  }
  return 0;
}

using YearHolidays = std::vector<std::pair<CivilDay, std::string_view>>;

// Holidays that land on weekdays keep their day first; weekend ones are then
// moved in rule order, so a substitute never lands on another holiday.
YearHolidays holidaysOfYear(std::span<const Rule> rules, int year) {
  YearHolidays out;
  // A linear scan over the year's entries so far; with two rules on one date, the rule listed
  // first keeps its name.
  auto taken = [&](CivilDay d) {
    return std::any_of(out.begin(), out.end(), [d](const auto& h) { return h.first == d; });
  };
  for (const Rule& rule : rules) {
    if (year < rule.fromYear) continue;
    const CivilDay d = nominalDate(rule, year);
    if (!isWeekend(d) && !taken(d)) out.emplace_back(d, rule.name);
  }
  // The second pass handles only weekend dates, so weekday holidays can never be displaced by a
  // substitute.
  for (const Rule& rule : rules) {
    if (year < rule.fromYear) continue;
    CivilDay d = nominalDate(rule, year);
    if (!isWeekend(d)) continue;
    const bool saturday = weekdayOf(d) == Saturday;
    switch (rule.observance) {
      case Observance::None: continue;
      // Example: Saturday 4 July goes to Friday 3 July and Sunday 4 July to Monday 5 July.
      case Observance::NearestWeekday: d += saturday ? -1 : 1; break;
      case Observance::SundayToMonday:
        // Dropping Saturdays means a Saturday 1 January is lost instead of moving into the
        // previous year.
        if (saturday) continue;
        d += 1;
        break;
      case Observance::NextFreeWeekday:
        while (isWeekend(d) || taken(d)) ++d;
        break;
    }
    // A nearest-weekday or Monday substitute that lands on a day already taken is dropped rather
    // than moved further.
    if (!taken(d)) out.emplace_back(d, rule.name);
  }
  return out;
}

constexpr int kFirstTabledYear = 1960;
constexpr int kLastTabledYear = 2160;
// Assumes Argentina is the last enumerator; a calendar added after it would fall outside the
// table.
constexpr std::size_t kCalendarCount = static_cast<std::size_t>(HolidayCalendar::Argentina) + 1;

// Every calendar's holidays for two centuries, sorted by date; built once on
// first use (thread-safe static initialisation) so session lookups stay cheap.
const std::array<YearHolidays, kCalendarCount>& holidayTable() {
  static const auto table = [] {
    std::array<YearHolidays, kCalendarCount> all;
    for (std::size_t c = 0; c < kCalendarCount; ++c) {
      const auto rules = rulesOf(static_cast<HolidayCalendar>(c));
      if (rules.empty()) continue;
      for (int year = kFirstTabledYear; year <= kLastTabledYear; ++year) {
        const YearHolidays days = holidaysOfYear(rules, year);
        all[c].insert(all[c].end(), days.begin(), days.end());
      }
      // Sorting is needed because each year's substitutes are appended after its weekday holidays,
      // and lower_bound in holidayName relies on date order.
      std::sort(all[c].begin(), all[c].end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return all;
  }();
  return table;
}

}  // namespace

std::optional<std::string_view> holidayName(HolidayCalendar calendar, CivilDay localDate) {
  const auto rules = rulesOf(calendar);
  if (rules.empty()) return std::nullopt;
  const int year = civilFromDays(localDate).year;
  if (year >= kFirstTabledYear && year <= kLastTabledYear) {
    const YearHolidays& days = holidayTable()[static_cast<std::size_t>(calendar)];
    // Finds the first entry not before the date; a hit needs an exact date match.
    const auto it = std::lower_bound(days.begin(), days.end(), localDate,
                                     [](const auto& h, CivilDay d) { return h.first < d; });
    if (it != days.end() && it->first == localDate) return it->second;
    return std::nullopt;
  }
  // Substitute days never cross a year boundary (New Year's Day moves only
  // forwards), so the date's own year is enough.
  for (const auto& [day, name] : holidaysOfYear(rules, year)) {
    if (day == localDate) return name;
  }
  return std::nullopt;
}

}  // namespace vask::market
