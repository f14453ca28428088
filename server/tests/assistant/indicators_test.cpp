// Price statistics on small series whose answers are known by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "assistant/indicators.h"
#include "assistant/tools.h"

namespace vask::assistant {
namespace {

TEST(IndicatorsTest, MovingAveragesUseTheLastCloses) {
  const std::vector<double> c = {1, 2, 3, 4, 5};
  EXPECT_DOUBLE_EQ(*simpleMovingAverage(c, 2), 4.5);
  EXPECT_FALSE(simpleMovingAverage(c, 6));
  EXPECT_EQ(movingAverageLine(c, 3), (std::vector<double>{2, 3, 4}));
}

TEST(IndicatorsTest, RsiIsHundredWithoutLossesAndFollowsWilder) {
  EXPECT_DOUBLE_EQ(*relativeStrengthIndex({1, 2, 3, 4}, 3), 100.0);
  EXPECT_DOUBLE_EQ(*relativeStrengthIndex({5, 5, 5, 5}, 3), 50.0);
  // Gains 1, 1, losses 1 over three changes: RS = (2/3)/(1/3) = 2, RSI = 66.67.
  EXPECT_NEAR(*relativeStrengthIndex({10, 11, 12, 11}, 3), 66.6667, 1e-3);
  EXPECT_FALSE(relativeStrengthIndex({1, 2, 3}, 3));
}

TEST(IndicatorsTest, VolatilityDrawdownAndCorrelation) {
  // Log returns alternating +1% and -1%: the volatility is their sample deviation, annualised.
  const double up = std::exp(0.01);
  const std::vector<double> zigzag = {100, 100 * up, 100, 100 * up, 100};
  const double sd = std::sqrt((4 * 0.0001) / 3.0);  // sample deviation of ±0.01 around 0
  EXPECT_NEAR(*annualisedVolatilityPercent(zigzag, 252), sd * std::sqrt(252.0) * 100, 1e-9);
  EXPECT_DOUBLE_EQ(maxDrawdownPercent({100, 120, 90, 130, 117}), -25.0);
  EXPECT_DOUBLE_EQ(maxDrawdownPercent({1, 2, 3}), 0.0);
  const std::vector<double> a = {1, 2, 1, 2, 1}, b = {2, 4, 2, 4, 2}, c = {2, 1, 2, 1, 2};
  EXPECT_NEAR(*returnCorrelation(a, b), 1.0, 1e-12);
  EXPECT_NEAR(*returnCorrelation(a, c), -1.0, 1e-12);
  EXPECT_FALSE(returnCorrelation(a, {3, 3, 3, 3, 3}));
}

TEST(OutputPreviewTest, LongListsAreCutWithAMarkerAndStillParse) {
  json bars = json::array();
  for (int i = 0; i < 50; ++i) bars.push_back({{"close", i}});
  const std::string preview = outputPreview({{"symbol", "X"}, {"bars", bars}, {"rows", bars}}, 10);
  const auto marker = preview.rfind("\n... [truncated:");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(preview.substr(marker), "\n... [truncated: 80 more items]");
  const json shown = json::parse(preview.substr(0, marker));
  // Bars keep their most recent end, tables their top.
  EXPECT_EQ(shown["bars"].front()["close"], 40);
  EXPECT_EQ(shown["rows"].front()["close"], 0);
  EXPECT_EQ(outputPreview({{"a", 1}}, 10).find("truncated"), std::string::npos);
}

}  // namespace
}  // namespace vask::assistant
