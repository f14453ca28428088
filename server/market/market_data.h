// Plain records the engine hands out: quotes and OHLCV bars. Prices are
// rounded to the asset's tick.
#pragma once

#include <cstdint>
#include <optional>

#include "asset.h"
#include "civil_time.h"
#include "venue.h"

namespace vask::market {

// Pre-market or after-hours trading of a US stock, against the last close.
struct ExtendedHoursQuote {
  MarketPhase phase = MarketPhase::Closed;  // PreMarket or AfterHours
  double price = 0;
  double change = 0;
  double changePercent = 0;
  std::int64_t timeMs = 0;
};

struct Quote {
  const Asset* asset = nullptr;
  std::int64_t asOfMs = 0;        // when the quote was taken
  std::int64_t lastTradeMs = 0;   // when `price` was established (the close once the session ended)
  MarketPhase phase = MarketPhase::Closed;
  TradingDay session;             // the session `price` belongs to (running or last)

  double price = 0;
  double previousClose = 0;       // close of the session before `session`
  double change = 0;
  double changePercent = 0;
  double open = 0;
  double high = 0;                // so far, while the session runs
  double low = 0;
  double volume = 0;              // so far, while the session runs; 0 when not reported
  double averageVolume = 0;       // mean of the 20 sessions before
  double week52High = 0;          // over the year up to now
  double week52Low = 0;
  double marketCap = 0;           // 0 when not applicable
  double bid = 0;                 // forex only
  double ask = 0;
  std::optional<ExtendedHoursQuote> extended;
};

// One OHLCV bar. Daily bars start at 00:00 UTC of their trading date;
// intraday bars at their first minute.
struct Bar {
  std::int64_t timeMs = 0;
  CivilDay date = 0;  // the session's trading date
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  double volume = 0;
  double vwap = 0;    // intraday bars only; 0 when unknown
  bool complete = true;  // false for the bar still forming
};

}  // namespace vask::market
