// Every figure about one symbol's past, read from its one bar history at a
// given instant: period changes, ranges (the 52-week range among them),
// moving averages, sparklines and candles. Views and the analyst call these
// functions and nothing else, so a period's change, its range, its sparkline
// and its candles always agree to the cent.
#pragma once

#include <cstdint>
#include <vector>

#include "market_data.h"
#include "period.h"

namespace vask::market {

class MarketEngine;

struct PeriodChange {
  Period period;
  TradingDay reference;       // the session whose close the period measures from
  TradingDay last;            // the session the price belongs to (running or last)
  double referenceClose = 0;  // rounded to the asset's tick
  double price = 0;           // the quote's price at the instant
  double change = 0;
  double changePercent = 0;   // unrounded
};

struct PriceRange {
  double high = 0;
  double low = 0;
  CivilDay highDate = 0;
  CivilDay lowDate = 0;
  std::size_t sessions = 0;  // 0 when the period holds no session yet
};

struct PricePoint {
  std::int64_t timeMs = 0;
  double price = 0;
};

// Change from the reference session's close to the price at `atMs`.
PeriodChange periodChange(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs);
// High and low of the sessions after the reference session, up to `atMs`
// (the running session so far). Period "1Y" is the 52-week range of quotes.
PriceRange priceRange(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs);
// Daily bars of the sessions after the reference session, the running one last.
std::vector<Bar> periodDailyBars(const MarketEngine& market, const Asset& asset, const Period& period,
                                 std::int64_t atMs);
// Mean of the last `sessions` daily closes, today's price counting as today's
// close; 0 when the history is shorter.
double movingAverage(const MarketEngine& market, const Asset& asset, int sessions, std::int64_t atMs);
// The reference close followed by the closes of the period's candles: its
// first point is the reference close and its last the price, so a sparkline's
// change is the period's change.
std::vector<PricePoint> sparkline(const MarketEngine& market, const Asset& asset, const Period& period,
                                  std::int64_t atMs);
// Candles of the period: 5-minute bars for one session, 30-minute bars up to
// a week, daily bars up to two years, weekly bars beyond.
struct Candles {
  int intervalMinutes = 0;  // 1440 for daily bars, 10080 for weekly
  std::vector<Bar> bars;
};
Candles candles(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs);
// The same span in candles of a chosen size: minutes (1..240) for intraday
// bars, 1440 for daily and 10080 for weekly ones.
Candles candles(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs,
                int intervalMinutes);

// Weekly bars (weeks starting on Monday) built from daily bars.
std::vector<Bar> weeklyBars(const std::vector<Bar>& daily);

}  // namespace vask::market
