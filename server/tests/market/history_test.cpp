// One history per symbol: period changes, ranges, sparklines, candles, moving
// averages and the quote all read the same bars, so they agree to the tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "history.h"
#include "market_engine.h"
#include "test_clock.h"

namespace vask::market {
namespace {

using testing::date;
using testing::utcMillis;

// A labelled instant so that failures name the market situation.
struct Instant {
  const char* what;
  std::int64_t at;
};

// The instants cover a running US session, pre-market, a weekend, the first session of a year (so
// YTD reaches back into the previous year) and a running Tokyo session.
const Instant kInstants[] = {
    {"US session running", utcMillis(2026, 3, 11, 15, 7, 41)},
    {"US pre-market", utcMillis(2026, 3, 11, 12, 30)},
    {"Sunday", utcMillis(2026, 3, 15, 9, 0)},
    {"first session of a year", utcMillis(2026, 1, 2, 16, 0)},
    {"Tokyo session running", utcMillis(2026, 7, 8, 3, 10)},
};

// The symbols span US, European and Tokyo stocks, an index, a coin, a currency pair, a future and
// a yield, so each venue's calendar is exercised.
const char* const kSymbols[] = {"NVDA", "RIVN", "^GSPC", "SAP.XETRA", "7203.T", "BTC-USD", "EURUSD", "GC=F", "^TNX"};
// "45D" checks that an arbitrary day count works like the named periods.
const char* const kPeriods[] = {"1D", "5D", "1W", "1M", "3M", "6M", "YTD", "1Y", "2Y", "5Y", "45D"};

// Returns −1 when the day has no bar, so a missing day cannot match a real close.
double closeOn(const MarketEngine& m, const Asset& a, CivilDay d, std::int64_t at) {
  const auto bars = m.dailyBarsAt(a, d, d, at);
  return bars.empty() ? -1 : bars.front().close;
}

TEST(History, EveryViewOfAPeriodStartsAtTheReferenceCloseAndEndsAtThePrice) {
  // The clock always returns 0. Every call below passes when.at explicitly.
  MarketEngine m(7, [] { return 0; });
  for (const Instant& when : kInstants) {
    for (const char* symbol : kSymbols) {
      const Asset* a = m.find(symbol);
      ASSERT_NE(a, nullptr) << symbol;
      const Quote q = m.quoteAt(*a, when.at);
      for (const char* label : kPeriods) {
        SCOPED_TRACE(std::string(when.what) + " " + symbol + " " + label);
        const Period p = *parsePeriod(label);
        const PeriodChange c = periodChange(m, *a, p, when.at);
        EXPECT_EQ(c.price, q.price);
        EXPECT_EQ(c.referenceClose, closeOn(m, *a, c.reference.date, when.at));
        // The reference session must come strictly before the last one, even for "1D".
        EXPECT_LT(c.reference.date, c.last.date);

        const auto line = sparkline(m, *a, p, when.at);
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line.front().price, c.referenceClose);
        EXPECT_EQ(line.back().price, c.price);

        const Candles k = candles(m, *a, p, when.at);
        ASSERT_FALSE(k.bars.empty());
        EXPECT_EQ(k.bars.back().close, c.price);
        // Candles start after the reference session (a weekly candle on the Monday of its week).
        if (k.intervalMinutes < 7 * 1440) {
          EXPECT_GT(k.bars.front().timeMs, c.reference.openMs);
        } else {
          EXPECT_GT(k.bars.front().date + 7, c.reference.date);
        }

        const PriceRange r = priceRange(m, *a, p, when.at);
        EXPECT_LE(r.low, c.price);
        EXPECT_GE(r.high, c.price);
        // Running maximum and minimum over the candles, starting from values every real price will
        // beat.
        double hi = 0, lo = 1e300;
        for (const Bar& b : k.bars) {
          hi = std::max(hi, b.high);
          lo = std::min(lo, b.low);
        }
        // Daily and weekly candles cover exactly the range; intraday ones lie inside it.
        if (k.intervalMinutes >= 1440) {
          EXPECT_EQ(hi, r.high);
          EXPECT_EQ(lo, r.low);
        } else {
          EXPECT_LE(hi, r.high);
          EXPECT_GE(lo, r.low);
        }
      }
      // The quote's figures are the history's.
      const PeriodChange day = periodChange(m, *a, *parsePeriod("1D"), when.at);
      EXPECT_EQ(day.referenceClose, q.previousClose) << symbol;
      EXPECT_NEAR(day.changePercent, q.changePercent, 1e-4) << symbol;
      const PriceRange year = priceRange(m, *a, *parsePeriod("1Y"), when.at);
      EXPECT_EQ(year.high, q.week52High) << symbol;
      EXPECT_EQ(year.low, q.week52Low) << symbol;
      EXPECT_DOUBLE_EQ(movingAverage(m, *a, 1, when.at), q.price) << symbol;
    }
  }
}

// Sessions are counted back from Wednesday 2026-03-11. "5D" counts five sessions (10, 9, 6, 5, 4
// March), while "1W", "1M" and "1Y" shift the calendar date. "YTD" lands on the last session of
// 2025. "59D" goes 28 days to Feb 11 plus 31 more, reaching Jan 11.
TEST(History, ReferenceSessionsFollowTheCalendar) {
  const Venue& us = *findVenue("US");
  const TradingDay wednesday = us.sessionOn(date(2026, 3, 11));
  struct Case {
    const char* label;
    CivilDay reference;
  };
  const Case cases[] = {
      {"1D", date(2026, 3, 10)},
      {"5D", date(2026, 3, 4)},
      {"1W", date(2026, 3, 4)},
      {"1M", date(2026, 2, 11)},
      {"YTD", date(2025, 12, 31)},
      {"1Y", date(2025, 3, 11)},
      // 2026-01-11 is a Sunday: the Friday before.
      {"59D", date(2026, 1, 9)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isoDate(referenceSession(us, *parsePeriod(c.label), wednesday).date), isoDate(c.reference)) << c.label;
  }
  // Month ends clamp; a holiday anchor falls back to the session before.
  EXPECT_EQ(isoDate(shiftMonths(date(2026, 3, 31), 1)), "2026-02-28");
  // From Monday 2026-07-06, the one-year anchor 2025-07-06 is a Sunday. Saturday comes before it
  // and Friday 07-04 is a holiday, so the reference falls back to Thursday 07-03.
  EXPECT_EQ(isoDate(referenceSession(us, *parsePeriod("1Y"), us.sessionOn(date(2026, 7, 6))).date), "2025-07-03");
}

TEST(History, PeriodLabelsParseOrAreRefused) {
  // Units are accepted in either case, and counts such as 90D or 2W are allowed. Empty input, a
  // missing count, zero, a negative, an unknown unit, 11Y, fractions, trailing text and the
  // oversized 99999D are refused.
  for (const char* ok : {"1d", "5D", "1W", "3m", "ytd", "1Y", "5Y", "90D", "2W"}) EXPECT_TRUE(parsePeriod(ok)) << ok;
  for (const char* bad : {"", "D", "0D", "-1M", "1X", "11Y", "1.5Y", "1M1", "99999D"}) EXPECT_FALSE(parsePeriod(bad)) << bad;
}

// Five years of AAPL come back as weekly candles. Each candle is dated to a Monday, there are more
// than 250 of them, and their volumes sum to the daily bars' volume within 1.0.
TEST(History, WeeklyCandlesAggregateTheirDays) {
  MarketEngine m(7, [] { return 0; });
  const std::int64_t at = utcMillis(2026, 3, 11, 15, 0);
  const Asset& a = *m.find("AAPL");
  const Candles k = candles(m, a, *parsePeriod("5Y"), at);
  EXPECT_EQ(k.intervalMinutes, 7 * 1440);
  const auto daily = periodDailyBars(m, a, *parsePeriod("5Y"), at);
  double volume = 0;
  for (const Bar& b : daily) volume += b.volume;
  double weekly = 0;
  for (const Bar& w : k.bars) {
    EXPECT_EQ(weekdayOf(w.date), Monday);
    weekly += w.volume;
  }
  EXPECT_NEAR(weekly, volume, 1.0);
  EXPECT_GT(k.bars.size(), 250u);
}

}  // namespace
}  // namespace vask::market
