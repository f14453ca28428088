// The indicators against worked values and closed forms, and an asset's
// summary against the quote and the history at the same instant.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "market/history.h"
#include "market/market_engine.h"
#include "market/technicals.h"

namespace vask::market {
namespace {

// Wilder's RSI worked example (the closes and RSI column of the StockCharts
// "Relative Strength Index" tutorial): the first RSI is at the 15th close.
const std::vector<double> kRsiCloses = {
    44.3389, 44.0902, 44.1497, 43.6124, 44.3278, 44.8264, 45.0955, 45.4245, 45.8433, 46.0826, 45.8931,
    46.0328, 45.6140, 46.2820, 46.2820, 46.0028, 46.0328, 46.4116, 46.2222, 45.6439, 46.2122, 46.2521,
    45.7137, 46.4515, 45.7835, 45.3548, 44.0288, 44.1783, 44.2181, 44.5672, 43.4205, 42.6628, 43.1314};
const std::vector<double> kRsiPublished = {70.53, 66.32, 66.55, 69.41, 66.36, 57.97, 62.93, 63.26, 56.06, 62.38,
                                           54.71, 50.42, 39.99, 41.46, 41.87, 45.46, 37.30, 33.08, 37.77};

TEST(TechnicalsTest, WilderRsiMatchesThePublishedWorkedExample) {
  ASSERT_EQ(kRsiCloses.size(), kRsiPublished.size() + 14);
  for (std::size_t i = 0; i < kRsiPublished.size(); ++i) {
    const std::vector<double> upTo(kRsiCloses.begin(), kRsiCloses.begin() + static_cast<std::ptrdiff_t>(i + 15));
    EXPECT_NEAR(*wilderRsi(upTo, 14), kRsiPublished[i], 0.015) << "close " << i + 15;
  }
  EXPECT_FALSE(wilderRsi({kRsiCloses.begin(), kRsiCloses.begin() + 14}, 14));
  EXPECT_DOUBLE_EQ(*wilderRsi({1, 2, 3, 4, 5}, 4), 100.0);
  EXPECT_DOUBLE_EQ(*wilderRsi({5, 5, 5, 5, 5}, 4), 50.0);
  EXPECT_DOUBLE_EQ(*wilderRsi({5, 4, 3, 2, 1}, 4), 0.0);
}

TEST(TechnicalsTest, MovingAveragesAndMacdOfClosedForms) {
  // On a straight line every EMA lags by slope * (period - 1) / 2, so MACD(12,26) is
  // slope * (25 - 11) / 2 = 7 * slope, its signal the same and the histogram zero.
  std::vector<double> line(60);
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = 100 + 0.5 * static_cast<double>(i);
  const auto m = macd(line);
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->value, 3.5, 1e-9);
  EXPECT_NEAR(m->signal, 3.5, 1e-9);
  EXPECT_NEAR(m->histogram, 0.0, 1e-9);
  EXPECT_NEAR(*simpleAverage(line, 20), line.back() - 0.5 * 19 / 2, 1e-9);

  // A falling line mirrors it; a flat one is zero; 33 closes are one short of a signal.
  std::vector<double> falling(line.rbegin(), line.rend());
  EXPECT_NEAR(macd(falling)->value, -3.5, 1e-9);
  EXPECT_NEAR(macd(std::vector<double>(40, 7.0))->value, 0.0, 1e-12);
  EXPECT_FALSE(macd(std::vector<double>(line.begin(), line.begin() + 33)));
  EXPECT_TRUE(macd(std::vector<double>(line.begin(), line.begin() + 34)));

  // The EMA seeded with the simple average: 10-period EMA of 1..11 is 5.5 + (11 - 5.5) * 2/11 = 6.5.
  std::vector<double> oneToEleven(11);
  std::iota(oneToEleven.begin(), oneToEleven.end(), 1.0);
  EXPECT_NEAR(exponentialAverageLine(oneToEleven, 10).back(), 6.5, 1e-12);
}

TEST(TechnicalsTest, BollingerBandsUseThePopulationDeviation) {
  // 1..20: mean 10.5, population sigma sqrt((20^2 - 1) / 12).
  std::vector<double> closes(20);
  std::iota(closes.begin(), closes.end(), 1.0);
  const auto b = bollinger(closes);
  ASSERT_TRUE(b);
  const double sigma = std::sqrt(399.0 / 12.0);
  EXPECT_NEAR(b->middle, 10.5, 1e-12);
  EXPECT_NEAR(b->upper, 10.5 + 2 * sigma, 1e-12);
  EXPECT_NEAR(b->lower, 10.5 - 2 * sigma, 1e-12);
  EXPECT_EQ(bandPosition(*b, 25), "above_upper");
  EXPECT_EQ(bandPosition(*b, -5), "below_lower");
  EXPECT_EQ(bandPosition(*b, 10), "within");
  EXPECT_FALSE(bollinger({1, 2, 3}));
}

TEST(TechnicalsTest, InterpretationsAtTheirThresholds) {
  const std::vector<std::pair<double, const char*>> rsi = {
      {70, "overbought"}, {69.9, "bullish"}, {55.1, "bullish"}, {55, "neutral"}, {45, "neutral"},
      {44.9, "bearish"},  {30.1, "bearish"}, {30, "oversold"},  {0, "oversold"}};
  for (const auto& [value, word] : rsi) EXPECT_EQ(rsiInterpretation(value), word) << value;
  EXPECT_EQ(macdInterpretation({1, 0.5, 0.5}), "bullish");
  EXPECT_EQ(macdInterpretation({-1, -0.5, -0.5}), "bearish");
  EXPECT_EQ(macdInterpretation({-1, -1.5, 0.5}), "neutral");
}

TEST(TechnicalsTest, AnAssetsSummaryReadsItsOwnHistoryAtOneInstant) {
  const std::int64_t at = 1773257400000;  // 2026-03-11T19:30:00Z, NYSE open
  MarketEngine engine(42, [] { return std::int64_t{0}; });
  for (const char* symbol : {"AAPL", "BTC-USD", "EURUSD", "GC=F"}) {
    const Asset& a = *engine.find(symbol);
    const TechnicalSummary t = technicalSummary(engine, a, at);
    EXPECT_EQ(t.price, engine.quoteAt(a, at).price) << symbol;
    const auto closes = indicatorCloses(engine, a, at);
    EXPECT_EQ(closes.back(), t.price) << symbol;
    ASSERT_TRUE(t.sma200 && t.rsi && t.macd && t.bands) << symbol;
    // The same averages the quote-side history reports.
    EXPECT_NEAR(*t.sma50, movingAverage(engine, a, 50, at), 1e-9) << symbol;
    EXPECT_NEAR(*t.sma200, movingAverage(engine, a, 200, at), 1e-9) << symbol;
    EXPECT_GE(*t.rsi, 0);
    EXPECT_LE(*t.rsi, 100);
    EXPECT_GT(t.bands->upper, t.bands->lower);
    // Same seed, same instant: the same numbers.
    MarketEngine twin(42, [] { return std::int64_t{0}; });
    EXPECT_EQ(*technicalSummary(twin, *twin.find(symbol), at).rsi, *t.rsi) << symbol;
  }
}

}  // namespace
}  // namespace vask::market
