// Prices are pure functions of (seed, symbol, time): the same seed and clock
// give the same prices in any engine, in any order, from any thread, and the
// path has no jumps where one day hands over to the next.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "market_engine.h"
#include "test_clock.h"

namespace vask::market {
namespace {

using testing::utcMillis;

// Symbols spanning equities on several venues, crypto, forex, futures, indices and a fund.
const char* const kSymbols[] = {"AAPL", "SAP.XETRA", "0700.HK", "BTC-USD", "SHIB-USD", "EURUSD", "USDJPY",
                                "GC=F", "^GSPC", "^VIX", "SPY", "PETR4.SA"};

// Instants chosen to hit open markets, a weekend, a US holiday, Asian hours and the US after-hours
// period.
std::vector<std::int64_t> sampleTimes() {
  return {utcMillis(2025, 6, 16, 14, 7, 31),   // US and Europe trading
          utcMillis(2025, 6, 14, 12, 0),       // Saturday
          utcMillis(2025, 7, 4, 16, 0),        // US holiday
          utcMillis(2024, 2, 29, 3, 33, 3),    // Asia trading
          utcMillis(2026, 1, 5, 21, 45)};      // US after-hours
}

// The engine reads the caller's variable by reference, so that variable must outlive the engine,
// and assigning to it moves the engine's time.
MarketEngine engineAt(std::uint64_t seed, std::int64_t& clock) {
  return MarketEngine(seed, [&clock] { return clock; });
}

TEST(PriceDeterminism, SameSeedAndClockGiveIdenticalQuotes) {
  std::int64_t clockA = 0, clockB = 0;
  const MarketEngine a = engineAt(42, clockA);
  const MarketEngine b = engineAt(42, clockB);
  for (std::int64_t t : sampleTimes()) {
    // Both engines see the same instant before each symbol is compared.
    clockA = clockB = t;
    for (const char* s : kSymbols) EXPECT_EQ(*a.quote(s), *b.quote(s)) << s << " at " << isoTimestamp(t);
  }
}

TEST(PriceDeterminism, SeedChangesThePrices) {
  std::int64_t clock = utcMillis(2025, 6, 16, 14, 7, 31);
  const MarketEngine a = engineAt(42, clock);
  const MarketEngine b = engineAt(43, clock);
  int differing = 0;
  // Counts symbols whose price field differs between seeds 42 and 43; the test requires all of
  // them to differ.
  for (const char* s : kSymbols) differing += (*a.quote(s))["price"] != (*b.quote(s))["price"];
  EXPECT_EQ(differing, static_cast<int>(std::size(kSymbols)));
}

TEST(PriceDeterminism, EarlierQueriesDoNotChangeLaterAnswers) {
  std::int64_t clockA = 0, clockB = 0;
  const MarketEngine warmed = engineAt(7, clockA);
  const MarketEngine fresh = engineAt(7, clockB);
  const auto times = sampleTimes();
  // Visit the times in reverse in one engine to fill its caches in another order.
  for (auto it = times.rbegin(); it != times.rend(); ++it) {
    clockA = *it;
    // The results are discarded; only the state left in the engine matters.
    for (const char* s : kSymbols) (void)warmed.quote(s);
  }
  for (std::int64_t t : times) {
    clockA = clockB = t;
    for (const char* s : kSymbols) EXPECT_EQ(*warmed.quote(s), *fresh.quote(s)) << s << " at " << isoTimestamp(t);
  }
}

TEST(PriceDeterminism, ConcurrentReadersSeeTheSerialAnswers) {
  const std::int64_t start = utcMillis(2025, 6, 16, 14, 0);
  std::int64_t clock = start;
  const MarketEngine engine = engineAt(11, clock);
  std::vector<double> expected;
  for (int minute = 0; minute < 30; ++minute) {
    // expected is laid out minute by minute, with symbols in kSymbols order inside each minute, so
    // the entry for minute m and symbol k sits at m * size + k.
    for (const char* s : kSymbols) expected.push_back(engine.priceAt(*engine.find(s), start + minute * kMillisPerMinute));
  }

  // A second engine with the same seed and clock, so the threads start from state untouched by the
  // serial pass.
  const MarketEngine shared = engineAt(11, clock);
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 8; ++thread) {
    threads.emplace_back([&, thread] {
      for (int round = 0; round < 5; ++round) {
        std::size_t i = 0;
        for (int minute = 0; minute < 30; ++minute) {
          // Threads walk the minutes in different orders so cache slots churn.
          const int m = (minute * (thread + 1) + round) % 30;
          for (std::size_t k = 0; k < std::size(kSymbols); ++k, ++i) {
            const double p = shared.priceAt(*shared.find(kSymbols[k]), start + m * kMillisPerMinute);
            // The atomic counter lets all threads record mismatches without a lock.
            if (p != expected[static_cast<std::size_t>(m) * std::size(kSymbols) + k]) ++mismatches;
          }
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
}

TEST(PriceContinuity, CryptoCarriesTheCloseIntoTheNextUtcDay) {
  std::int64_t clock = 0;
  const MarketEngine engine = engineAt(42, clock);
  for (const char* s : {"BTC-USD", "ETH-USD", "DOGE-USD"}) {
    const Asset& a = *engine.find(s);
    for (int day = 1; day <= 20; ++day) {
      // UTC midnights from 2 through 21 June 2025.
      const std::int64_t midnight = utcMillis(2025, 6, static_cast<unsigned>(day + 1));
      const Quote before = engine.quoteAt(a, midnight - kMillisPerSecond);
      const Quote after = engine.quoteAt(a, midnight);
      // A new UTC day opens exactly at the previous close, and its first price is that open.
      EXPECT_EQ(after.open, after.previousClose) << s;
      EXPECT_EQ(after.price, after.open) << s;
      // One second before midnight, the price may differ from the new day's open by at most 0.2%.
      EXPECT_NEAR(before.price, after.price, after.price * 0.002) << s << " day " << day;
    }
  }
}

TEST(PriceContinuity, ForexCarriesTheCloseAcrossTheDailyRoll) {
  std::int64_t clock = 0;
  const MarketEngine engine = engineAt(42, clock);
  const Asset& eurusd = *engine.find("EURUSD");
  // Monday to Thursday 22:00 UTC: one session ends as the next begins.
  for (unsigned day = 16; day <= 19; ++day) {
    // 22:00 UTC marks the daily forex roll these sessions use.
    const std::int64_t roll = utcMillis(2025, 6, day, 22, 0);
    const Quote before = engine.quoteAt(eurusd, roll - kMillisPerSecond);
    const Quote after = engine.quoteAt(eurusd, roll);
    EXPECT_EQ(after.open, after.previousClose);
    // An absolute tolerance, in the pair's own price units.
    EXPECT_NEAR(before.price, after.price, 0.0005);
  }
}

TEST(PriceContinuity, ClosedMarketsHoldTheLastPriceAndOpenFromIt) {
  std::int64_t clock = 0;
  const MarketEngine engine = engineAt(42, clock);
  for (const char* s : {"AAPL", "SAP.XETRA", "0700.HK", "GC=F", "^GSPC"}) {
    const Asset& a = *engine.find(s);
    // Friday 23:59 UTC falls after these markets have closed for the week.
    const Quote friday = engine.quoteAt(a, utcMillis(2025, 6, 13, 23, 59));
    const Quote saturday = engine.quoteAt(a, utcMillis(2025, 6, 14, 12, 0));
    const Quote sunday = engine.quoteAt(a, utcMillis(2025, 6, 15, 20, 59));
    EXPECT_EQ(friday.price, saturday.price) << s;
    EXPECT_EQ(saturday.price, sunday.price) << s;
    // Over the weekend, the last trade is stamped with Friday's session close.
    EXPECT_EQ(saturday.lastTradeMs, friday.session.closeMs) << s;

    // The next session's reference is exactly the price held over the weekend.
    const TradingDay monday = a.venue->nextSession(friday.session);
    const Quote opening = engine.quoteAt(a, monday.openMs);
    EXPECT_EQ(opening.previousClose, sunday.price) << s;
    EXPECT_EQ(opening.price, opening.open) << s;
  }
}

TEST(PriceContinuity, SessionPathEndsAtTheClose) {
  std::int64_t clock = 0;
  const MarketEngine engine = engineAt(42, clock);
  for (const char* s : {"AAPL", "NESN.SW", "CL=F"}) {
    const Asset& a = *engine.find(s);
    const TradingDay day = a.venue->sessionOn(testing::date(2025, 6, 17));
    // The path must converge on the close: the last second lies within 0.2% of it, and the day's
    // extremes stay unchanged.
    const Quote lastSecond = engine.quoteAt(a, day.closeMs - kMillisPerSecond);
    const Quote closed = engine.quoteAt(a, day.closeMs);
    EXPECT_NEAR(lastSecond.price, closed.price, closed.price * 0.002) << s;
    EXPECT_EQ(lastSecond.high, closed.high) << s;
    EXPECT_EQ(lastSecond.low, closed.low) << s;
  }
}

TEST(PriceClock, PricesMoveWhileTheMarketIsOpen) {
  std::int64_t clock = utcMillis(2025, 6, 16, 14, 0);
  const MarketEngine engine = engineAt(42, clock);
  const double first = (*engine.quote("AAPL"))["price"];
  int changes = 0;
  double previous = first;
  // Twenty polls 15 seconds apart cover five minutes of regular trading; at least half must show a
  // new price.
  for (int step = 1; step <= 20; ++step) {
    clock += 15 * kMillisPerSecond;  // a dashboard poll
    const double p = (*engine.quote("AAPL"))["price"];
    changes += p != previous;
    previous = p;
  }
  EXPECT_GE(changes, 10);
}

}  // namespace
}  // namespace vask::market
