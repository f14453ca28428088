// The dashboard's wire words: the breadth verdict and the US market state as the client reads them.
#include <gtest/gtest.h>

#include "market/venue.h"
#include "routes/dashboard_json.h"

namespace vask::routes {
namespace {

TEST(DashboardJsonTest, TheBreadthVerdictFollowsTheAdvanceDeclineRatio) {
  struct Case {
    int advancers, decliners;
    const char* signal;
  } cases[] = {
      {500, 0, "Strong Bullish"}, {0, 0, "Neutral"},  {21, 10, "Strong Bullish"}, {20, 10, "Bullish"},
      {13, 10, "Bullish"},        {12, 10, "Neutral"}, {9, 10, "Neutral"},         {8, 10, "Bearish"},
      {6, 10, "Bearish"},         {5, 10, "Strong Bearish"}, {0, 10, "Strong Bearish"},
  };
  // The cases bracket each boundary of advancers over decliners: 2.1 is Strong Bullish but 2.0
  // Bullish, 1.3 Bullish but 1.2 Neutral, 0.9 Neutral but 0.8 Bearish, 0.6 Bearish but 0.5 Strong
  // Bearish; advancers with no decliners count as Strong Bullish and 0/0 as Neutral.
  for (const auto& c : cases) EXPECT_EQ(breadthSignal(c.advancers, c.decliners), c.signal) << c.advancers << "/" << c.decliners;

  const json none = breadthJson(market::Breadth{500, 0, 3, 1.2});
  EXPECT_TRUE(none["advanceDeclineRatio"].is_null()) << "no decliners, no ratio";
  // total is 503, the sum of the first three counts.
  EXPECT_EQ(none["total"], 503);
  // 30 advancers over 20 decliners gives 1.5.
  EXPECT_EQ(breadthJson(market::Breadth{30, 20, 0, 0})["advanceDeclineRatio"], 1.5);
}

TEST(DashboardJsonTest, TheUsMarketStateUsesTheWordsTheClientReads) {
  struct Case {
    market::MarketPhase phase;
    const char* status;
    bool isOpen, early, after;
    const char* exchanges;
  } cases[] = {
      {market::MarketPhase::Open, "open", true, false, false, "open"},
      {market::MarketPhase::PreMarket, "pre-market", false, true, false, "extended-hours"},
      {market::MarketPhase::AfterHours, "after-hours", false, false, true, "extended-hours"},
      {market::MarketPhase::Closed, "closed", false, false, false, "closed"},
  };
  for (const auto& c : cases) {
    market::VenueStatus s;
    s.phase = c.phase;
    const json j = marketStatusJson(s, 0);
    EXPECT_EQ(j["status"], c.status);
    // "status" and "market" carry the same word, while the NYSE entry folds pre-market and
    // after-hours into "extended-hours".
    EXPECT_EQ(j["market"], c.status);
    EXPECT_EQ(j["isOpen"], c.isOpen);
    EXPECT_EQ(j["earlyHours"], c.early);
    EXPECT_EQ(j["afterHours"], c.after);
    EXPECT_EQ(j["exchanges"]["nyse"], c.exchanges);
  }
}

}  // namespace
}  // namespace vask::routes
