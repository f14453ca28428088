// Structure read from small drawn price paths: swings, breaks, gaps, the
// session levels and the sentence behind the bias.
#include <gtest/gtest.h>

#include "market/civil_time.h"
#include "market/market_engine.h"
#include "market/market_structure.h"

namespace vask::market {
namespace {

const CivilDay kMonday = daysFromCivil(2026, 1, 5);

// One bar per weekday from kMonday, each opening at the previous close and
// closing at the given price.
std::vector<Bar> path(const std::vector<double>& closes) {
  std::vector<Bar> bars;
  CivilDay day = kMonday;
  double previous = closes.front();
  for (double c : closes) {
    while (isWeekend(day)) ++day;
    Bar b;
    b.date = day;
    b.timeMs = startOfUtcDay(day);
    b.open = previous;
    b.close = c;
    // Longer wicks on the side the session moved, so a turn is a strict extreme.
    b.high = std::max(b.open, c) + (c > b.open ? 0.5 : 0.1);
    b.low = std::min(b.open, c) - (c < b.open ? 0.5 : 0.1);
    bars.push_back(b);
    previous = c;
    ++day;
  }
  return bars;
}

// Up six points, back three, again and again: higher highs and higher lows.
std::vector<double> staircase(int legs) {
  std::vector<double> closes;
  double p = 100;
  for (int leg = 0; leg < legs; ++leg) {
    for (int i = 0; i < 6; ++i) closes.push_back(p += 1);
    for (int i = 0; i < 3; ++i) closes.push_back(p -= 1);
  }
  return closes;
}

TEST(MarketStructureTest, AStaircaseIsAnUptrendOfBullishBreaks) {
  const auto bars = path(staircase(6));
  const MarketStructure s = analyseStructure(bars, bars.back().close, bars.back().date + 1);
  EXPECT_EQ(s.bias, "bullish");
  EXPECT_EQ(s.biasReason, "Bullish structure break confirmed by higher lows");
  // At least four swing highs, each strictly above the one before.
  ASSERT_GE(s.swingHighs.size(), 4u);
  for (std::size_t i = 1; i < s.swingHighs.size(); ++i) EXPECT_GT(s.swingHighs[i].price, s.swingHighs[i - 1].price);
  ASSERT_FALSE(s.breaks.empty());
  for (const auto& b : s.breaks) {
    EXPECT_TRUE(b.bullish);
    EXPECT_FALSE(b.changeOfCharacter);
  }
}

// staircase(5) ends at 115. Eight steps of −2 then take price down to 99, below the earlier swing
// lows, so the last break is bearish and flips the trend.
TEST(MarketStructureTest, AFallThroughTheLastLowIsAChangeOfCharacter) {
  auto closes = staircase(5);
  for (int i = 0; i < 8; ++i) closes.push_back(closes.back() - 2);
  const auto bars = path(closes);
  const MarketStructure s = analyseStructure(bars, bars.back().close, bars.back().date);
  ASSERT_FALSE(s.breaks.empty());
  EXPECT_FALSE(s.breaks.back().bullish);
  EXPECT_TRUE(s.breaks.back().changeOfCharacter);
  EXPECT_EQ(s.bias, "bearish");
  EXPECT_EQ(s.biasReason, "Recent trend reversal (bearish) detected");
  // The last up session before the break is the bearish order block.
  ASSERT_FALSE(s.orderBlocks.empty());
  EXPECT_FALSE(s.orderBlocks.back().bullish);
}

TEST(MarketStructureTest, GapsAreFoundAndFilled) {
  // staircase(4) gives 36 closes ending at 112, so jump is 36 and the two added closes are 117 and
  // 122.
  auto closes = staircase(4);
  const std::size_t jump = closes.size();
  closes.push_back(closes.back() + 5);  // leaves a gap between the bars either side
  closes.push_back(closes.back() + 5);
  const auto open = path(closes);
  // The static result keeps the returned pointer valid after the lambda returns. Each call
  // overwrites it, which is why gap is fetched again after the path changes.
  const auto gapOf = [&](const std::vector<Bar>& bars) -> const FairValueGap* {
    static MarketStructure s;
    s = analyseStructure(bars, bars.back().close, bars.back().date);
    for (const auto& g : s.gaps)
      if (g.date == bars[jump].date) return &g;
    return nullptr;
  };
  const FairValueGap* gap = gapOf(open);
  ASSERT_TRUE(gap);
  EXPECT_TRUE(gap->bullish);
  // Bar jump−1 opens at 113 and closes at 112, so its high is 113.1. Bar jump+1 opens at 117, so
  // its low is 116.9. The gap lies between the two.
  EXPECT_DOUBLE_EQ(gap->low, open[jump - 1].high);
  EXPECT_DOUBLE_EQ(gap->high, open[jump + 1].low);
  EXPECT_FALSE(gap->filled);
  // The new close is 110, which lies below the gap's 113.1 low, so price has traded back through
  // the whole gap.
  closes.push_back(closes[jump - 1] - 2);  // back down through the gap
  gap = gapOf(path(closes));
  ASSERT_TRUE(gap);
  EXPECT_TRUE(gap->filled);
}

TEST(MarketStructureTest, PreviousDayIsTheLastCompleteSessionAndTheWeekRunsMondayToSunday) {
  // 45 weekdays from 2026-01-05 end on Friday 2026-03-06. That last bar is marked incomplete, so
  // the previous-day levels must come from the bar before it.
  auto bars = path(staircase(5));  // 45 weekdays from 2026-01-05
  bars.back().complete = false;
  const CivilDay today = bars.back().date;
  const MarketStructure s = analyseStructure(bars, bars.back().close, today);
  const Bar& lastComplete = bars[bars.size() - 2];
  EXPECT_EQ(s.levels.previousDayHigh, lastComplete.high);
  EXPECT_EQ(s.levels.previousDayLow, lastComplete.low);
  // Steps back to this week's Monday, then 7 more days, giving the previous Monday-to-Sunday week
  // whose high and low are recomputed here.
  const CivilDay monday = today - static_cast<CivilDay>((weekdayOf(today) + 6) % 7) - 7;
  double high = 0, low = 1e9;
  for (const auto& b : bars)
    if (b.date >= monday && b.date <= monday + 6) high = std::max(high, b.high), low = std::min(low, b.low);
  EXPECT_EQ(s.levels.previousWeekHigh, high);
  EXPECT_EQ(s.levels.previousWeekLow, low);
}

TEST(MarketStructureTest, ShortHistoryNamesWhatItHasAndNeeds) {
  // staircase(2) yields 18 bars, below the 30 needed, so the bias stays neutral and no breaks are
  // reported.
  const auto bars = path(staircase(2));
  const MarketStructure s = analyseStructure(bars, bars.back().close, bars.back().date);
  EXPECT_EQ(s.bias, "neutral");
  EXPECT_EQ(s.biasReason, "Insufficient price history (18 candles available, need 30)");
  EXPECT_TRUE(s.breaks.empty());
}

TEST(MarketStructureTest, EveryAssetsReasonIsOneOfTheKnownSentences) {
  const std::vector<std::string> known = {
      "Bullish structure break confirmed by higher lows", "Bearish structure break confirmed by lower highs",
      "Higher highs and higher lows — classic uptrend structure", "Lower highs and lower lows — classic downtrend structure",
      "Converging structure — higher lows with lower highs (compression/triangle)",
      "Expanding structure — lower lows with higher highs (megaphone/broadening)",
      "Recent trend reversal (bullish) detected", "Recent trend reversal (bearish) detected",
      "Recent structure break indicates bullish trend", "Recent structure break indicates bearish trend"};
  // The clock is fixed at 0; the instant is passed to marketStructure explicitly.
  MarketEngine engine(42, [] { return std::int64_t{0}; });
  // 19:00 UTC on 2026-03-11. Each asset's current price must equal its quote at that same instant.
  const std::int64_t at = startOfUtcDay(daysFromCivil(2026, 3, 11)) + 19 * kMillisPerHour;
  for (const Asset& a : engine.assets()) {
    const MarketStructure s = marketStructure(engine, a, at);
    EXPECT_NE(std::find(known.begin(), known.end(), s.biasReason), known.end()) << a.symbol << ": " << s.biasReason;
    EXPECT_EQ(s.currentPrice, engine.quoteAt(a, at).price) << a.symbol;
  }
}

}  // namespace
}  // namespace vask::market
