// Properties every asset of the universe keeps at any instant: positive
// prices near its reference level, a 52-week range holding the price, a
// realised volatility in the band of its class, period changes that compound
// from the daily path, and indices that move with their members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "history.h"
#include "market_engine.h"
#include "test_clock.h"

namespace vask::market {
namespace {

using testing::utcMillis;

// Annualised volatility bands by class, as markets show them year after year.
struct Band {
  // Label printed beside a failing band check, so the log shows which branch of bandOf applied.
  const char* name;
  // Lower bound of annualised volatility as a fraction, e.g. 0.30 for 30% a year; the checks below
  // accept a value equal to it.
  double low;
  double high;
};

// Picks the band from the asset class and a few finer tests. Only USD equities can fall in the
// small-cap band, and only when the passed cap is under 10e9. For example, a USD stock with a cap
// of 5e9 gets 0.30 to 1.40, while a euro stock of any size gets 0.10 to 0.90. A crypto asset whose
// configured volatility is below 0.05 is judged as a stable coin, from zero up to 0.05.
Band bandOf(const Asset& a, double usdMarketCap) {
  switch (a.assetClass) {
    case AssetClass::Equity:
      if (a.currency == "USD" && usdMarketCap < 10e9) return {"small cap", 0.30, 1.40};
      return {"large cap", 0.10, 0.90};
    case AssetClass::Etf: return {"fund", 0.08, 0.90};
    case AssetClass::Index:
      if (a.quoteUnit == "percent") return {"yield", 0.04, 0.45};
      if (a.symbol.starts_with("^VIX")) return {"volatility index", 0.30, 1.30};
      return {"index", 0.05, 0.60};
    case AssetClass::Forex: return {"forex", 0.02, 0.25};
    case AssetClass::Commodity: return {"commodity", 0.08, 0.80};
    case AssetClass::Crypto:
      if (a.annualVolatility < 0.05) return {"stable coin", 0.0, 0.05};
      return {"crypto", 0.30, 1.60};
  }
  // Reached only for a value outside the listed enumerators; the 0 to 10 band lets almost any
  // volatility pass.
  return {"?", 0, 10};
}

// Sample standard deviation of consecutive log returns, using the n-1 divisor, scaled by 365
// periods a year for venues that trade weekends and 252 otherwise. For example, a daily variance
// of 0.0001 on a weekday venue gives sqrt(0.0252), about 0.159. The result is finite only with at
// least three closes, which the 200-bar assertion in the caller ensures.
double annualised(const std::vector<double>& closes, bool weekends) {
  std::vector<double> r;
  for (std::size_t i = 1; i < closes.size(); ++i) r.push_back(std::log(closes[i] / closes[i - 1]));
  const double mean = std::accumulate(r.begin(), r.end(), 0.0) / static_cast<double>(r.size());
  double var = 0;
  for (double x : r) var += (x - mean) * (x - mean);
  var /= static_cast<double>(r.size() - 1);
  return std::sqrt(var * (weekends ? 365.0 : 252.0));
}

// Three instants years apart; each test below repeats its checks at every one of them.
const std::int64_t kInstants[] = {utcMillis(2026, 3, 11, 15, 7), utcMillis(2027, 9, 22, 20, 30),
                                  utcMillis(2030, 1, 6, 11, 0)};

TEST(Plausibility, EveryAssetStaysPlausibleAtEveryInstant) {
  for (std::uint64_t seed : {42ull, 7ull}) {
    // The engine's own clock is pinned at 0; every query here passes its instant explicitly.
    MarketEngine m(seed, [] { return 0; });
    for (std::int64_t at : kInstants) {
      for (const Asset& a : m.assets()) {
        SCOPED_TRACE(a.symbol + " seed " + std::to_string(seed) + " at " + isoTimestamp(at));
        const Quote q = m.quoteAt(a, at);
        ASSERT_GT(q.price, 0);
        // Within an order of magnitude of the asset's real level.
        EXPECT_GT(q.price, a.basePrice / 10);
        EXPECT_LT(q.price, a.basePrice * 10);
        EXPECT_LE(q.week52Low, q.price);
        EXPECT_GE(q.week52High, q.price);
        EXPECT_GT(q.week52Low, 0);

        // Dereferencing assumes parsePeriod accepts the label; the same holds for the labels in
        // the loop below.
        const Period year = *parsePeriod("1Y");
        const auto bars = periodDailyBars(m, a, year, at);
        // More than 200 sessions makes the volatility estimate meaningful and keeps annualised
        // away from its small-sample edge.
        ASSERT_GT(bars.size(), 200u);
        // The period's reference close leads the list, so the first return runs from that
        // reference to the first bar.
        std::vector<double> closes = {periodChange(m, a, year, at).referenceClose};
        for (const Bar& b : bars) {
          ASSERT_GT(b.low, 0) << isoDate(b.date);
          closes.push_back(b.close);
        }
        const double vol = annualised(closes, a.venue->tradesWeekends);
        // Market cap is estimated from shares outstanding times the base price, not the current
        // quote.
        const Band band = bandOf(a, a.sharesOutstanding * a.basePrice);
        EXPECT_GE(vol, band.low) << band.name;
        EXPECT_LE(vol, band.high) << band.name;
        // A year of sessions tells the asset's own volatility within a wide margin.
        if (a.annualVolatility >= 0.05) {
          EXPECT_GT(vol, 0.55 * a.annualVolatility);
          EXPECT_LT(vol, 1.6 * a.annualVolatility);
        }

        // Period changes are the path compounded from the reference close.
        for (const char* label : {"1M", "3M", "6M", "1Y"}) {
          const Period p = *parsePeriod(label);
          const PeriodChange c = periodChange(m, a, p, at);
          // Multiplying bar-to-bar ratios telescopes to last close over reference close. For
          // example, reference 100 with closes 110 and 99 gives growth 0.99, so the expected
          // change is -1%.
          double growth = 1;
          double previous = c.referenceClose;
          for (const Bar& b : periodDailyBars(m, a, p, at)) {
            growth *= b.close / previous;
            previous = b.close;
          }
          EXPECT_NEAR(100 * (growth - 1), c.changePercent, 1e-6) << label;
          const PriceRange r = priceRange(m, a, p, at);
          // The range low must lie below both the current price and the range high.
          EXPECT_LE(r.low, std::min(c.price, r.high));
          // The period's change cannot exceed the distance from its reference to its extremes.
          EXPECT_LE(c.changePercent, 100 * (r.high / c.referenceClose - 1) + 1e-9) << label;
          EXPECT_GE(c.changePercent, 100 * (r.low / c.referenceClose - 1) - 1e-9) << label;
        }
      }
    }
  }
}

// Daily log returns of an asset keyed by session date, over the year before `at`.
std::map<CivilDay, double> dailyReturns(const MarketEngine& m, const Asset& a, std::int64_t at) {
  // The first bar has no predecessor, so it yields no return; keying by date lets returns of
  // different assets be matched day by day.
  std::map<CivilDay, double> out;
  const auto bars = periodDailyBars(m, a, *parsePeriod("1Y"), at);
  for (std::size_t i = 1; i < bars.size(); ++i) out[bars[i].date] = std::log(bars[i].close / bars[i - 1].close);
  return out;
}

// Pearson correlation. It reads y at every index of x, so y must be at least as long.
double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n, my = std::accumulate(y.begin(), y.end(), 0.0) / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxy / std::sqrt(sxx * syy);
}

// Each index is compared against the plain average daily return of all equities in its region.
TEST(Plausibility, IndicesMoveWithTheirMembers) {
  MarketEngine m(42, [] { return 0; });
  struct Case {
    const char* index;
    Region region;
  };
  for (const Case c : {Case{"^GSPC", Region::UnitedStates}, Case{"^STOXX50E", Region::Europe}}) {
    for (std::int64_t at : kInstants) {
      SCOPED_TRACE(std::string(c.index) + " at " + isoTimestamp(at));
      const auto index = dailyReturns(m, *m.find(c.index), at);
      // For each date, the sum of member returns and how many members had a return that day.
      std::map<CivilDay, std::pair<double, int>> members;
      for (const Asset& a : m.assets()) {
        if (a.assetClass != AssetClass::Equity || a.region != c.region) continue;
        for (const auto& [d, r] : dailyReturns(m, a, at)) {
          members[d].first += r;
          members[d].second += 1;
        }
      }
      std::vector<double> x, y;
      int agree = 0, strongDays = 0;
      double indexSd = 0;
      // Root mean square of the index returns, not centred on their mean; it serves as the
      // threshold for a clear move.
      for (const auto& [d, r] : index) indexSd += r * r;
      indexSd = std::sqrt(indexSd / static_cast<double>(index.size()));
      for (const auto& [d, r] : index) {
        const auto it = members.find(d);
        // Days with fewer than five reporting members are left out, so that a handful of stocks
        // cannot stand for the average.
        if (it == members.end() || it->second.second < 5) continue;
        const double mean = it->second.first / it->second.second;
        x.push_back(r);
        y.push_back(mean);
        // On a clear index move the average member moves the same way.
        if (std::abs(r) > indexSd) {
          ++strongDays;
          // The comparison adds 1 when signs agree and 0 when they don't; a zero return counts as
          // not positive.
          agree += (r > 0) == (mean > 0);
        }
      }
      ASSERT_GT(x.size(), 200u);
      EXPECT_GT(correlation(x, y), 0.75);
      // Integer division rounds the required count down, e.g. 25 strong days need 22 agreeing
      // ones.
      EXPECT_GE(agree, strongDays * 9 / 10);
    }
  }
}

TEST(Plausibility, ResultsDaysMoveStocksMoreThanOrdinaryDays) {
  MarketEngine m(42, [] { return 0; });
  const std::int64_t at = kInstants[0];
  double shockMoves = 0, ordinaryMoves = 0;
  int shocks = 0, ordinary = 0;
  for (const Asset& a : m.assets()) {
    if (a.assetClass != AssetClass::Equity || a.region != Region::UnitedStates) continue;
    const auto bars = periodDailyBars(m, a, *parsePeriod("1Y"), at);
    for (std::size_t i = 1; i < bars.size(); ++i) {
      // Dividing by the asset's annual volatility puts calm and wild stocks on one scale, so
      // volatile names don't dominate either average.
      const double move = std::abs(std::log(bars[i].close / bars[i - 1].close)) / a.annualVolatility;
      if (m.shockOn(a, bars[i].date).kind == ShockKind::Earnings) {
        shockMoves += move;
        ++shocks;
      } else {
        ordinaryMoves += move;
        ++ordinary;
      }
    }
  }
  // Earnings days are pooled across all US stocks so that the average rests on more than 200
  // events.
  ASSERT_GT(shocks, 200);
  // The mean scaled move on earnings days must exceed twice the mean on all other days.
  EXPECT_GT(shockMoves / shocks, 2.0 * ordinaryMoves / ordinary);
}

}  // namespace
}  // namespace vask::market
