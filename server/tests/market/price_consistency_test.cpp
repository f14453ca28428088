// Every view of a price (quote, daily bars, intraday bars, rankings) is cut
// from the same path, so they agree with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "market_engine.h"
#include "test_clock.h"

namespace vask::market {
namespace {

using testing::date;
using testing::utcMillis;

// The fixture's clock is fixed at a Wednesday afternoon in UTC. The engine, seeded with 2024,
// reads clock_ through this, so clock_ must be declared first to be initialised before the engine
// is built.
class PriceConsistency : public ::testing::Test {
 protected:
  std::int64_t clock_ = utcMillis(2025, 6, 18, 14, 42, 17);  // Wednesday, US and Europe trading
  MarketEngine engine_{2024, [this] { return clock_; }};

  // find's result is dereferenced unchecked, so every symbol used in these tests must exist in the
  // universe.
  const Asset& asset(const char* symbol) { return *engine_.find(symbol); }
};

TEST_F(PriceConsistency, DailyBarsCoverTwoYearsOfTradingDaysOnly) {
  for (const char* s : {"AAPL", "SAP.XETRA", "BTC-USD", "EURUSD", "GC=F", "005930.KO"}) {
    const Asset& a = asset(s);
    const CivilDay today = utcDayOf(clock_);
    // Both bounds are inclusive, a window of 731 calendar days.
    const std::vector<Bar> bars = engine_.dailyBars(a, today - 730, today);
    // Weekend-trading venues should have almost every one of the 731 days. Weekday venues have
    // about 5/7 of them, roughly 522, before holidays, hence the 480 floor.
    const int expectedMinimum = a.venue->tradesWeekends ? 725 : 480;
    EXPECT_GE(static_cast<int>(bars.size()), expectedMinimum) << s;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const Bar& b = bars[i];
      SCOPED_TRACE(std::string(s) + " " + isoDate(b.date));
      EXPECT_TRUE(a.venue->isTradingDate(b.date));
      // A daily bar is stamped at the start of its UTC date, whatever hours the session kept.
      EXPECT_EQ(b.timeMs, startOfUtcDay(b.date));
      EXPECT_LE(b.low, std::min(b.open, b.close));
      EXPECT_GE(b.high, std::max(b.open, b.close));
      EXPECT_GT(b.low, 0);
      if (a.averageVolume > 0) {
        EXPECT_GT(b.volume, 0);
      }
      if (i > 0) {
        EXPECT_GT(b.date, bars[i - 1].date);
      }
      // Only the last bar may be incomplete, and only while its session still contains the clock.
      EXPECT_EQ(b.complete, i + 1 < bars.size() || !a.venue->sessionOn(b.date).contains(clock_));
    }
  }
}

TEST_F(PriceConsistency, AFinishedSessionReadsTheSameEverywhere) {
  const Asset& a = asset("MSFT");
  const TradingDay tuesday = a.venue->sessionOn(date(2025, 6, 17));
  // Starting a day earlier gives Monday's bar, whose close is Tuesday's previous close; the size
  // check also confirms Monday was a session.
  const std::vector<Bar> daily = engine_.dailyBars(a, tuesday.date - 1, tuesday.date);
  ASSERT_EQ(daily.size(), 2u);
  const Bar& bar = daily.back();

  // The quote taken after the close.
  const Quote q = engine_.quoteAt(a, tuesday.closeMs + kMillisPerHour);
  EXPECT_EQ(q.price, bar.close);
  EXPECT_EQ(q.open, bar.open);
  EXPECT_EQ(q.high, bar.high);
  EXPECT_EQ(q.low, bar.low);
  EXPECT_EQ(q.volume, bar.volume);
  EXPECT_EQ(q.previousClose, daily.front().close);
  // The change is rounded to cents, e.g. a raw difference of 1.234 reads 1.23.
  EXPECT_DOUBLE_EQ(q.change, std::round((q.price - q.previousClose) * 100) / 100);

  // Its minute bars add up to the day.
  const std::vector<Bar> minutes = engine_.intradayBars(a, tuesday.openMs, tuesday.closeMs, 1);
  // One bar for every minute from the open to the close.
  ASSERT_EQ(static_cast<int>(minutes.size()), tuesday.minutes());
  EXPECT_EQ(minutes.front().open, bar.open);
  EXPECT_EQ(minutes.back().close, bar.close);
  // Seeds for the running maximum and minimum; every real price is positive and far below 1e300.
  double high = 0, low = 1e300, volume = 0;
  for (const Bar& m : minutes) {
    high = std::max(high, m.high);
    low = std::min(low, m.low);
    volume += m.volume;
    EXPECT_TRUE(m.complete);
    EXPECT_GE(m.vwap, m.low);
    EXPECT_LE(m.vwap, m.high);
  }
  EXPECT_EQ(high, bar.high);
  EXPECT_EQ(low, bar.low);
  // Each minute volume is rounded on its own, so the sum may drift up to one unit per bar from the
  // daily figure.
  EXPECT_NEAR(volume, bar.volume, minutes.size());  // minute volumes are rounded one by one

  // Coarser bars are aligned to the open and end with the session.
  const std::vector<Bar> hourly = engine_.intradayBars(a, tuesday.openMs, tuesday.closeMs, 60);
  // Bars start at the open and step by 60 minutes; a 6.5-hour session gives six full bars and a
  // last half-hour one.
  ASSERT_EQ(hourly.size(), 7u);  // 9:30, 10:30, ... 15:30 (a half hour)
  EXPECT_EQ(hourly[1].timeMs, tuesday.openMs + kMillisPerHour);
  EXPECT_EQ(hourly.back().close, bar.close);
}

TEST_F(PriceConsistency, TheRunningSessionMatchesItsBarsSoFar) {
  for (const char* s : {"AAPL", "BTC-USD", "IBE.MC", "EURUSD"}) {
    const Asset& a = asset(s);
    // quoteOf reads the fixture clock, which falls inside each of these assets' sessions.
    const Quote q = engine_.quoteOf(a);
    ASSERT_EQ(q.phase, MarketPhase::Open) << s;

    // Minute bars from the open up to now; the last one is the minute still running.
    const std::vector<Bar> minutes = engine_.intradayBars(a, q.session.openMs, clock_, 1);
    ASSERT_FALSE(minutes.empty()) << s;
    EXPECT_FALSE(minutes.back().complete) << s;
    EXPECT_EQ(minutes.back().close, q.price) << s;
    EXPECT_LE(minutes.back().timeMs, clock_) << s;
    // The day's high and low in the quote must equal the extremes of the minutes seen so far.
    double high = 0, low = 1e300;
    for (const Bar& m : minutes) {
      high = std::max(high, m.high);
      low = std::min(low, m.low);
    }
    EXPECT_EQ(high, q.high) << s;
    EXPECT_EQ(low, q.low) << s;

    // Asking for the session date alone gives just the running day's bar.
    const std::vector<Bar> daily = engine_.dailyBars(a, q.session.date, q.session.date);
    ASSERT_EQ(daily.size(), 1u) << s;
    EXPECT_FALSE(daily[0].complete);
    EXPECT_EQ(daily[0].close, q.price) << s;
    EXPECT_EQ(daily[0].high, q.high) << s;
    EXPECT_EQ(daily[0].volume, q.volume) << s;
  }
}

TEST_F(PriceConsistency, NothingIsReportedFromTheFuture) {
  const Asset& a = asset("AAPL");
  // The request reaches a week past the clock; nothing after the clock may come back.
  const std::vector<Bar> intraday = engine_.intradayBars(a, clock_ - kMillisPerDay, clock_ + 7 * kMillisPerDay, 5);
  ASSERT_FALSE(intraday.empty());
  EXPECT_LE(intraday.back().timeMs, clock_);
  // Thirty days ahead still yields only today's bar.
  const std::vector<Bar> daily = engine_.dailyBars(a, utcDayOf(clock_), utcDayOf(clock_) + 30);
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_EQ(daily[0].date, utcDayOf(clock_));
}

TEST_F(PriceConsistency, FiftyTwoWeekRangeSpansTheYearOfBars) {
  for (const char* s : {"NVDA", "ETH-USD", "USDJPY"}) {
    const Asset& a = asset(s);
    const Quote q = engine_.quoteOf(a);
    // Inclusive window from 365 days before the session date through that date, so today's bar is
    // included.
    const std::vector<Bar> year = engine_.dailyBars(a, q.session.date - 365, q.session.date);
    double high = 0, low = 1e300;
    for (const Bar& b : year) {
      high = std::max(high, b.high);
      low = std::min(low, b.low);
    }
    EXPECT_EQ(q.week52High, high) << s;
    EXPECT_EQ(q.week52Low, low) << s;
    EXPECT_LE(q.week52Low, q.price);
    EXPECT_GE(q.week52High, q.price);

    // The average volume is that of the 20 sessions before today.
    if (a.averageVolume > 0) {
      double total = 0;
      // Indices from size-21 to size-2 cover the 20 bars before the last, leaving out today's
      // session; the year must hold at least 21 bars.
      for (std::size_t i = year.size() - 21; i + 1 < year.size(); ++i) total += year[i].volume;
      EXPECT_NEAR(q.averageVolume, total / 20, 1.0) << s;
    }
  }
}

TEST_F(PriceConsistency, ForexQuotesASpreadAroundTheMid) {
  for (const char* s : {"EURUSD", "USDJPY", "USDTRY"}) {
    const Quote q = engine_.quoteOf(asset(s));
    EXPECT_LT(q.bid, q.price) << s;
    EXPECT_GT(q.ask, q.price) << s;
    // The spread in pips is (ask - bid) / pipSize. For example, a pip of 0.01 and a spread of 1.5
    // pips mean ask and bid are 0.015 apart. The tolerance is about one hundredth of a pip.
    EXPECT_NEAR((q.ask - q.bid) / q.asset->pipSize, q.asset->spreadPips, 0.011) << s;
  }
}

TEST_F(PriceConsistency, PreMarketDriftsIntoTheOpen) {
  const Asset& a = asset("TSLA");
  // Friday 20 June 2025; Thursday was a holiday, so the last session is Wednesday's.
  const TradingDay friday = a.venue->sessionOn(date(2025, 6, 20));
  // One minute after the pre-market opens.
  const Quote early = engine_.quoteAt(a, friday.preOpenMs + kMillisPerMinute);
  ASSERT_TRUE(early.extended.has_value());
  EXPECT_EQ(early.extended->phase, MarketPhase::PreMarket);
  EXPECT_EQ(early.phase, MarketPhase::PreMarket);

  // One second before the open, the extended-hours price must lie within 0.3% of the opening
  // print.
  const Quote lastMinute = engine_.quoteAt(a, friday.openMs - kMillisPerSecond);
  const Quote opening = engine_.quoteAt(a, friday.openMs);
  ASSERT_TRUE(lastMinute.extended.has_value());
  EXPECT_NEAR(lastMinute.extended->price, opening.open, opening.open * 0.003);
  // Once regular trading starts, the quote no longer carries an extended-hours part.
  EXPECT_FALSE(opening.extended.has_value());
  // Regular-hours fields still describe the last session.
  EXPECT_EQ(early.price, opening.previousClose);
  EXPECT_EQ(early.session.date, date(2025, 6, 18));
}

TEST_F(PriceConsistency, ValuesStayNearTheirReferenceLevels) {
  struct Band {
    const char* symbol;
    double low;
    double high;
  };
  // Generous bands: a walk that drifts away or explodes breaks them.
  const Band bands[] = {{"AAPL", 120, 380}, {"BTC-USD", 45000, 200000}, {"EURUSD", 0.95, 1.35},
                        {"^VIX", 6, 45},    {"^TNX", 2.5, 7.5},         {"GC=F", 2000, 5500}};
  for (const Band& b : bands) {
    const Asset& a = asset(b.symbol);
    for (int year = 2020; year <= 2030; ++year) {
      // The as-of time lies past every requested year, so each year comes back as complete bars
      // regardless of the fixture clock.
      const std::vector<Bar> bars = engine_.dailyBarsAt(a, date(year, 1, 1), date(year, 12, 31), utcMillis(2040, 1, 1));
      for (const Bar& bar : bars) {
        ASSERT_GT(bar.low, b.low) << b.symbol << " " << isoDate(bar.date);
        ASSERT_LT(bar.high, b.high) << b.symbol << " " << isoDate(bar.date);
      }
    }
  }
}

// Aligns the two series by date. j only moves forward, so both inputs must be sorted by date. A
// pair of returns is kept only when both the current and the previous dates match, so both returns
// span the same interval. For example, if y lacks Tuesday, x's Tuesday-to-Wednesday return is
// dropped, because y's previous bar is Monday.
double correlationOfDailyReturns(MarketEngine& engine, const Asset& x, const Asset& y, CivilDay from, CivilDay to) {
  const std::vector<Bar> bx = engine.dailyBars(x, from, to);
  const std::vector<Bar> by = engine.dailyBars(y, from, to);
  std::vector<double> rx, ry;
  std::size_t j = 1;
  for (std::size_t i = 1; i < bx.size(); ++i) {
    while (j < by.size() && by[j].date < bx[i].date) ++j;
    if (j >= by.size() || by[j].date != bx[i].date || by[j - 1].date != bx[i - 1].date) continue;
    rx.push_back(std::log(bx[i].close / bx[i - 1].close));
    ry.push_back(std::log(by[j].close / by[j - 1].close));
  }
  const double n = static_cast<double>(rx.size());
  const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n;
  const double my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < rx.size(); ++i) {
    sxy += (rx[i] - mx) * (ry[i] - my);
    sxx += (rx[i] - mx) * (rx[i] - mx);
    syy += (ry[i] - my) * (ry[i] - my);
  }
  return sxy / std::sqrt(sxx * syy);
}

TEST_F(PriceConsistency, RelatedAssetsMoveTogether) {
  struct Pair {
    const char* a;
    const char* b;
    double low;
    double high;
  };
  // Bounds are exclusive, so a correlation exactly at a limit fails.
  const Pair pairs[] = {
      {"SPY", "^GSPC", 0.95, 1.0},      // a fund tracks its index
      {"QQQ", "^NDX", 0.95, 1.0},
      {"CL=F", "BZ=F", 0.8, 1.0},       // two crudes
      {"AAPL", "MSFT", 0.2, 0.75},      // same market and sector
      {"EURUSD", "DX-Y.NYB", -1.0, -0.5},  // the dollar index moves against the euro
      {"^VIX", "^GSPC", -0.8, -0.2},
  };
  // Ending yesterday keeps the unfinished session out of the returns.
  const CivilDay to = utcDayOf(clock_) - 1;
  for (const Pair& p : pairs) {
    const double c = correlationOfDailyReturns(engine_, asset(p.a), asset(p.b), to - 730, to);
    EXPECT_GT(c, p.low) << p.a << " vs " << p.b;
    EXPECT_LT(c, p.high) << p.a << " vs " << p.b;
  }
}

TEST_F(PriceConsistency, MoversAndBreadthRankTheSameQuotes) {
  const auto isUsStock = [](const Asset& a) { return a.assetClass == AssetClass::Equity && a.region == Region::UnitedStates; };
  const std::vector<Quote> quotes = engine_.quotesWhere(isUsStock);
  const Movers m = engine_.movers(isUsStock, 5);
  ASSERT_EQ(m.gainers.size(), 5u);
  ASSERT_EQ(m.losers.size(), 5u);
  // The comparator orders by changePercent; the leaders of gainers and losers must be these
  // extremes.
  const auto [lowest, highest] = std::minmax_element(quotes.begin(), quotes.end(), [](const Quote& x, const Quote& y) {
    return x.changePercent < y.changePercent;
  });
  EXPECT_EQ(m.gainers.front().asset, highest->asset);
  EXPECT_EQ(m.losers.front().asset, lowest->asset);
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_GE(m.gainers[i - 1].changePercent, m.gainers[i].changePercent);
    EXPECT_LE(m.losers[i - 1].changePercent, m.losers[i].changePercent);
  }
  const Breadth b = engine_.breadth(isUsStock);
  EXPECT_EQ(b.total(), static_cast<int>(quotes.size()));
  // A change of exactly zero does not count as an advance.
  EXPECT_EQ(b.advancers, std::count_if(quotes.begin(), quotes.end(), [](const Quote& q) { return q.changePercent > 0; }));
}

}  // namespace
}  // namespace vask::market
