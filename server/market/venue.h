// Trading venues: when each market trades (local hours, weekends, holidays,
// extended sessions) and how a point in time maps onto its sessions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "civil_time.h"
#include "holidays.h"
#include "region.h"

namespace vask::market {

enum class MarketPhase { Closed, PreMarket, Open, AfterHours };

// "closed", "pre", "open", "post".
std::string_view phaseName(MarketPhase phase);
// "CLOSED", "PRE", "REGULAR", "POST": the market state carried by quotes.
std::string_view marketStateName(MarketPhase phase);

// One trading session. Times are UTC epoch milliseconds.
struct TradingDay {
  CivilDay date = 0;          // the venue-local date the session belongs to
  std::int64_t index = 0;     // position on the venue's trading-day axis
  std::int64_t openMs = 0;
  std::int64_t closeMs = 0;
  std::int64_t preOpenMs = 0;    // == openMs without a pre-market
  std::int64_t postCloseMs = 0;  // == closeMs without an after-hours session

  int minutes() const { return static_cast<int>((closeMs - openMs) / kMillisPerMinute); }
  bool contains(std::int64_t t) const { return t >= openMs && t < closeMs; }
  friend bool operator==(const TradingDay&, const TradingDay&) = default;
};

struct Venue {
  std::string_view code;        // "US", "XETRA", "MC", "LSE", ... also the movers' exchange code
  std::string_view name;        // "Bolsa de Madrid"
  std::string_view shortLabel;  // "BME"
  std::string_view country;
  Region region;
  TimeZone zone;
  bool tradesWeekends;
  int openMinute;         // local minute of day
  int closeMinute;        // local minute of day; 1440 = midnight ending the day
  bool opensPreviousDay;  // the session starts on the eve of its trading date (forex, futures)
  int preOpenMinute;      // -1 without a pre-market
  int postCloseMinute;    // -1 without an after-hours session
  HolidayCalendar holidays;

  std::optional<std::string_view> holidayOn(CivilDay localDate) const;
  bool isTradingDate(CivilDay localDate) const;
  // Trading days are numbered without weekends for weekday venues, so a
  // random walk over this index skips Saturdays and Sundays.
  std::int64_t dayIndex(CivilDay localDate) const;
  // The date an index stands for (a weekday for weekday venues; maybe a holiday).
  CivilDay dateOfIndex(std::int64_t index) const;
  // The session of a trading date (the date is not checked).
  TradingDay sessionOn(CivilDay tradingDate) const;

  // The latest session whose open is at or before t (running or finished).
  TradingDay lastSessionOpenedBy(std::int64_t t) const;
  TradingDay previousSession(const TradingDay& day) const;
  TradingDay nextSession(const TradingDay& day) const;
  std::optional<TradingDay> firstSessionOnOrAfter(CivilDay localDate, CivilDay notAfter) const;

  MarketPhase phaseAt(std::int64_t t) const;
};

// Where a venue stands at a point in time.
struct VenueStatus {
  const Venue* venue = nullptr;
  MarketPhase phase = MarketPhase::Closed;
  CivilDay localDate = 0;
  std::optional<std::string_view> holiday;  // today's holiday in the venue's calendar
  TradingDay last;                          // latest session that has opened
  TradingDay next;                          // first session opening after t
  std::int64_t nextOpenMs = 0;
  std::int64_t nextCloseMs = 0;             // the running session's close while open
};

VenueStatus venueStatus(const Venue& venue, std::int64_t t);

// Minutes after midnight UTC of an instant (for the market-hours views).
int utcMinuteOfDay(std::int64_t epochMillis);

std::span<const Venue> allVenues();
const Venue* findVenue(std::string_view code);
// The venue whose hours stand for a region in status views.
const Venue& primaryVenue(Region region);

}  // namespace vask::market
