/*
 * Holds the fixed table of trading venues and answers, for any UTC instant, which session of a
 * venue opened most recently, which comes next and what phase the market is in. Sessions are built
 * from local open and close minutes converted to UTC date by date, so daylight-saving changes
 * shift the UTC times. Trading dates are found by stepping one local date at a time past weekends
 * and holidays, with each search bounded by kSearchDays. phaseAt and venueStatus both start from
 * lastSessionOpenedBy, then walk forward with nextSession from the session it returns.
 */
#include "venue.h"

#include <array>

namespace vask::market {
namespace {

// Local minute of day: hm(9, 30) is 570, and hm(24, 0) is 1440, the midnight that ends a day.
constexpr int hm(int hours, int minutes) { return hours * 60 + minutes; }

// The offset is in minutes from UTC for standard time, -300 here; the daylight rule decides when
// an extra hour applies.
constexpr TimeZone kNewYork{"America/New_York", -300, DaylightRule::UnitedStates};
constexpr TimeZone kUtc{"UTC", 0, DaylightRule::None};

// Regular hours only; lunch breaks are not modelled.
constexpr std::array kVenues{
    Venue{"US", "New York Stock Exchange / Nasdaq", "NYSE", "United States", Region::UnitedStates, kNewYork,
          false, hm(9, 30), hm(16, 0), false, hm(4, 0), hm(20, 0), HolidayCalendar::UnitedStates},
    Venue{"XETRA", "Xetra", "XETRA", "Germany", Region::Europe, {"Europe/Berlin", 60, DaylightRule::EuropeanUnion},
          false, hm(9, 0), hm(17, 30), false, -1, -1, HolidayCalendar::Germany},
    Venue{"PA", "Euronext Paris", "EPA", "France", Region::Europe, {"Europe/Paris", 60, DaylightRule::EuropeanUnion},
          false, hm(9, 0), hm(17, 30), false, -1, -1, HolidayCalendar::Target},
    Venue{"AS", "Euronext Amsterdam", "AEX", "Netherlands", Region::Europe,
          {"Europe/Amsterdam", 60, DaylightRule::EuropeanUnion}, false, hm(9, 0), hm(17, 30), false, -1, -1,
          HolidayCalendar::Target},
    Venue{"MC", "Bolsa de Madrid", "BME", "Spain", Region::Europe, {"Europe/Madrid", 60, DaylightRule::EuropeanUnion},
          false, hm(9, 0), hm(17, 30), false, -1, -1, HolidayCalendar::Target},
    Venue{"LSE", "London Stock Exchange", "LSE", "United Kingdom", Region::Europe,
          {"Europe/London", 0, DaylightRule::EuropeanUnion}, false, hm(8, 0), hm(16, 30), false, -1, -1,
          HolidayCalendar::UnitedKingdom},
    Venue{"SW", "SIX Swiss Exchange", "SIX", "Switzerland", Region::Europe,
          {"Europe/Zurich", 60, DaylightRule::EuropeanUnion}, false, hm(9, 0), hm(17, 30), false, -1, -1,
          HolidayCalendar::Switzerland},
    Venue{"HK", "Hong Kong Stock Exchange", "HKEX", "Hong Kong", Region::Asia, {"Asia/Hong_Kong", 480, DaylightRule::None},
          false, hm(9, 30), hm(16, 0), false, -1, -1, HolidayCalendar::HongKong},
    Venue{"KO", "Korea Exchange", "KRX", "South Korea", Region::Asia, {"Asia/Seoul", 540, DaylightRule::None}, false,
          hm(9, 0), hm(15, 30), false, -1, -1, HolidayCalendar::SouthKorea},
    Venue{"TW", "Taiwan Stock Exchange", "TWSE", "Taiwan", Region::Asia, {"Asia/Taipei", 480, DaylightRule::None},
          false, hm(9, 0), hm(13, 30), false, -1, -1, HolidayCalendar::Taiwan},
    Venue{"T", "Tokyo Stock Exchange", "TSE", "Japan", Region::Asia, {"Asia/Tokyo", 540, DaylightRule::None}, false,
          hm(9, 0), hm(15, 30), false, -1, -1, HolidayCalendar::Japan},
    Venue{"AU", "Australian Securities Exchange", "ASX", "Australia", Region::Asia,
          {"Australia/Sydney", 600, DaylightRule::SouthEasternAustralia}, false, hm(10, 0), hm(16, 0), false, -1, -1,
          HolidayCalendar::Australia},
    Venue{"SA", "B3", "B3", "Brazil", Region::LatinAmerica, {"America/Sao_Paulo", -180, DaylightRule::None}, false,
          hm(10, 0), hm(17, 0), false, -1, -1, HolidayCalendar::Brazil},
    Venue{"MX", "Bolsa Mexicana de Valores", "BMV", "Mexico", Region::LatinAmerica,
          {"America/Mexico_City", -360, DaylightRule::None}, false, hm(8, 30), hm(15, 0), false, -1, -1,
          HolidayCalendar::Mexico},
    Venue{"BA", "Bolsas y Mercados Argentinos", "BYMA", "Argentina", Region::LatinAmerica,
          {"America/Argentina/Buenos_Aires", -180, DaylightRule::None}, false, hm(11, 0), hm(17, 0), false, -1, -1,
          HolidayCalendar::Argentina},
    // Crypto never closes; each UTC day is one session.
    Venue{"CRYPTO", "Crypto markets", "CRYPTO", "", Region::Global, kUtc, true, 0, hm(24, 0), false, -1, -1,
          HolidayCalendar::None},
    // Forex runs from Sunday 22:00 UTC to Friday 22:00 UTC; a day ends at 22:00 UTC.
    Venue{"FX", "Foreign exchange", "FX", "", Region::Global, kUtc, false, hm(22, 0), hm(22, 0), true, -1, -1,
          HolidayCalendar::None},
    // Futures trade from 18:00 New York time on the eve to 17:00.
    Venue{"FUTURES", "CME Globex", "CME", "United States", Region::UnitedStates, kNewYork, false, hm(18, 0),
          hm(17, 0), true, -1, -1, HolidayCalendar::UnitedStates},
};

// Monday 1970-01-05 is index 0 on the weekday axis.
constexpr CivilDay kFirstMonday = 4;

// Longest run of closed days any calendar produces, with margin.
constexpr int kSearchDays = 40;

}  // namespace

std::string_view phaseName(MarketPhase phase) {
  switch (phase) {
    case MarketPhase::Closed: return "closed";
    case MarketPhase::PreMarket: return "pre";
    case MarketPhase::Open: return "open";
    case MarketPhase::AfterHours: return "post";
  }
  // Reached only for a value outside the four enumerators.
  return "closed";
}

std::string_view marketStateName(MarketPhase phase) {
  switch (phase) {
    case MarketPhase::Closed: return "CLOSED";
    case MarketPhase::PreMarket: return "PRE";
    case MarketPhase::Open: return "REGULAR";
    case MarketPhase::AfterHours: return "POST";
  }
  // As in phaseName, this covers values outside the enum.
  return "CLOSED";
}

std::optional<std::string_view> Venue::holidayOn(CivilDay localDate) const {
  return holidayName(holidays, localDate);
}

// Weekend venues skip the weekday test, so only their holiday calendar can close a date.
bool Venue::isTradingDate(CivilDay localDate) const {
  if (!tradesWeekends && isWeekend(localDate)) return false;
  return !holidayOn(localDate).has_value();
}

// Counts weekdays from kFirstMonday, with floorDiv and floorMod keeping negative dates correct.
// Date 11 (the next Monday) gives offset 7, weeks 1, weekday 0, so index 5. Saturday 9 and Sunday
// 10 have weekday 5 and 6, are clamped to 5, and also give 5, the same index as the Monday after
// them. Date 3 gives offset -1, weeks -1, weekday 6, so -5 + 5 = 0.
std::int64_t Venue::dayIndex(CivilDay localDate) const {
  if (tradesWeekends) return localDate;
  const std::int64_t offset = static_cast<std::int64_t>(localDate) - kFirstMonday;
  const std::int64_t weeks = floorDiv(offset, 7);
  const std::int64_t dayOfWeek = floorMod(offset, 7);  // 0 = Monday
  return weeks * 5 + (dayOfWeek < 5 ? dayOfWeek : 5);
}

// Inverse of dayIndex on weekdays. Index 7 gives 4 + 1 * 7 + 2 = 13, the Wednesday of the second
// week.
CivilDay Venue::dateOfIndex(std::int64_t index) const {
  if (tradesWeekends) return static_cast<CivilDay>(index);
  return static_cast<CivilDay>(kFirstMonday + floorDiv(index, 5) * 7 + floorMod(index, 5));
}

TradingDay Venue::sessionOn(CivilDay tradingDate) const {
  TradingDay day;
  day.date = tradingDate;
  day.index = dayIndex(tradingDate);
  // For eve-opening venues the open is taken on the previous local date. A futures session dated D
  // opens at 18:00 New York time on D-1 and closes at 17:00 on D.
  day.openMs = localToUtcMillis(zone, opensPreviousDay ? tradingDate - 1 : tradingDate, openMinute);
  day.closeMs = localToUtcMillis(zone, tradingDate, closeMinute);
  // Without an extended session the bound collapses onto the regular open or close. That leaves
  // the pre-market and after-hours windows in phaseAt empty.
  day.preOpenMs = preOpenMinute >= 0 ? localToUtcMillis(zone, tradingDate, preOpenMinute) : day.openMs;
  day.postCloseMs = postCloseMinute >= 0 ? localToUtcMillis(zone, tradingDate, postCloseMinute) : day.closeMs;
  return day;
}

TradingDay Venue::lastSessionOpenedBy(std::int64_t t) const {
  // A session that opens on the eve belongs to the next local date.
  const CivilDay start = localDateOf(zone, t) + (opensPreviousDay ? 1 : 0);
  // Checks 40 dates, start down to start - 39. A trading date whose open is still ahead of t is
  // passed over for an earlier one.
  for (CivilDay d = start; d > start - kSearchDays; --d) {
    if (!isTradingDate(d)) continue;
    const TradingDay day = sessionOn(d);
    if (day.openMs <= t) return day;
  }
  // If nothing qualifies, this returns the session of start - 40 without checking that it is a
  // trading date.
  return sessionOn(start - kSearchDays);
}

TradingDay Venue::previousSession(const TradingDay& day) const {
  // Same 39-date bound as the other searches; the fallback takes the preceding date unchecked.
  for (CivilDay d = day.date - 1; d > day.date - kSearchDays; --d) {
    if (isTradingDate(d)) return sessionOn(d);
  }
  return sessionOn(day.date - 1);
}

TradingDay Venue::nextSession(const TradingDay& day) const {
  // Dates are local, so the next session of an eve-opening venue still opens on the local date
  // before the one returned.
  for (CivilDay d = day.date + 1; d < day.date + kSearchDays; ++d) {
    if (isTradingDate(d)) return sessionOn(d);
  }
  return sessionOn(day.date + 1);
}

std::optional<TradingDay> Venue::firstSessionOnOrAfter(CivilDay localDate, CivilDay notAfter) const {
  // Both ends are inclusive; nullopt means every date in the range was closed or the range is
  // empty.
  for (CivilDay d = localDate; d <= notAfter; ++d) {
    if (isTradingDate(d)) return sessionOn(d);
  }
  return std::nullopt;
}

// Because last opened at or before t, t before its close means Open. For crypto the close is the
// next UTC midnight, which is also the next open, so it never leaves Open. US at 08:00 New York on
// a weekday: yesterday's post-close at 20:00 has passed, and today's pre-open at 04:00 has begun,
// so PreMarket.
MarketPhase Venue::phaseAt(std::int64_t t) const {
  const TradingDay last = lastSessionOpenedBy(t);
  if (t < last.closeMs) return MarketPhase::Open;
  if (t < last.postCloseMs) return MarketPhase::AfterHours;
  const TradingDay next = nextSession(last);
  if (t >= next.preOpenMs) return MarketPhase::PreMarket;
  return MarketPhase::Closed;
}

// lastSessionOpenedBy runs twice, once inside phaseAt and once here. The holiday is looked up for
// the local calendar date of t. For eve-opening venues that can differ from the date of the
// session in progress.
VenueStatus venueStatus(const Venue& venue, std::int64_t t) {
  VenueStatus status;
  status.venue = &venue;
  status.phase = venue.phaseAt(t);
  status.localDate = localDateOf(venue.zone, t);
  status.holiday = venue.holidayOn(status.localDate);
  status.last = venue.lastSessionOpenedBy(t);
  status.next = venue.nextSession(status.last);
  status.nextOpenMs = status.next.openMs;
  // While the market is open the close that matters is the running session's; in any other phase
  // it is the next session's.
  status.nextCloseMs = status.phase == MarketPhase::Open ? status.last.closeMs : status.next.closeMs;
  return status;
}

int utcMinuteOfDay(std::int64_t epochMillis) {
  // floorMod keeps instants before 1970 in range: -60000 ms gives 1439.
  return static_cast<int>(floorMod(epochMillis, kMillisPerDay) / kMillisPerMinute);
}

std::span<const Venue> allVenues() { return kVenues; }

// Linear, case-sensitive exact match on code; the returned pointer refers to the static table and
// stays valid for the program's lifetime.
const Venue* findVenue(std::string_view code) {
  for (const Venue& v : kVenues) {
    if (v.code == code) return &v;
  }
  return nullptr;
}

// Picks entries by array position (0 US, 1 XETRA, 7 HK, 12 SA, 15 CRYPTO). Reordering kVenues
// silently changes these picks.
const Venue& primaryVenue(Region region) {
  switch (region) {
    case Region::UnitedStates: return kVenues[0];
    case Region::Europe: return kVenues[1];
    case Region::Asia: return kVenues[7];
    case Region::LatinAmerica: return kVenues[12];
    case Region::Global: return kVenues[15];
  }
  return kVenues[0];
}

}  // namespace vask::market
