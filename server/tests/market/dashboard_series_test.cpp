// The pieces the dashboard's views are built from: index members, the short daily series that end
// at the quote, sector returns that match each member's period change, and the sentiment index.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "crypto_sentiment.h"
#include "daily_series.h"
#include "history.h"
#include "index_members.h"
#include "market_engine.h"
#include "quote_book.h"
#include "test_clock.h"

namespace vask::market {
namespace {

using testing::utcMillis;

// Builds one engine on the first call, with seed 42 and a clock that reads the static `now`, and
// returns that same engine on every call. Each call first moves `now`, so every test sharing the
// engine sees the time of the most recent call. Read from the engine before the next engineAt call
// changes its time.
const MarketEngine& engineAt(std::int64_t at) {
  static std::int64_t now = 0;
  static const MarketEngine engine(42, [] { return now; });
  now = at;
  return engine;
}

// Each symbol must belong to exactly the expected maps. The cases include a small cap, a foreign
// listing, an ETF, an index and a coin that belong to neither map, so a predicate that accepts too
// much fails here.
TEST(IndexMembersTest, EachMapHoldsItsOwnListingsOnly) {
  const MarketEngine& m = engineAt(utcMillis(2030, 1, 9, 15, 0));
  struct Case {
    const char* symbol;
    bool sp500;
    bool ibex35;
  } cases[] = {
      {"AAPL", true, false},   {"BRK.B", true, false},  {"RIVN", false, false},  // a small cap
      {"VALE", false, false},                                                      // a Brazilian listing
      {"SPY", false, false},   {"^GSPC", false, false}, {"ITX.MC", false, true},
      {"SAN.MC", false, true}, {"SAP.XETRA", false, false}, {"BTC-USD", false, false},
  };
  for (const auto& c : cases) {
    const Asset* a = m.find(c.symbol);
    // ASSERT ends the test on a missing symbol before the dereference on the next lines.
    ASSERT_NE(a, nullptr) << c.symbol;
    EXPECT_EQ(inSp500(*a), c.sp500) << c.symbol;
    EXPECT_EQ(inIbex35(*a), c.ibex35) << c.symbol;
  }
}

// The instants cover a running session, pre-market, a weekend and a holiday. For each one, a
// five-close series must end at the quoted price and keep the previous close just before it.
TEST(DailySeriesTest, LastClosesEndAtTheQuoteWhateverTheSession) {
  struct Instant {
    const char* what;
    std::int64_t at;
  } instants[] = {
      {"US session running", utcMillis(2030, 1, 9, 15, 7)},
      {"US pre-market", utcMillis(2030, 1, 9, 12, 0)},
      {"Saturday", utcMillis(2030, 1, 12, 10, 0)},
      {"New Year's Day", utcMillis(2030, 1, 1, 15, 0)},
  };
  for (const auto& i : instants) {
    const MarketEngine& m = engineAt(i.at);
    // The book is built at the same instant the engine's clock was just set to, so the quotes and
    // the series read one moment.
    QuoteBook book(m, i.at);
    for (const char* symbol : {"AAPL", "BTC-USD", "EURUSD", "GC=F", "^TNX", "^IBEX"}) {
      const Asset& a = *m.find(symbol);
      // With five closes, index 3 is the second to last and index 4 is the last.
      const auto closes = lastCloses(book, a, 5);
      ASSERT_EQ(closes.size(), 5u) << i.what << " " << symbol;
      EXPECT_EQ(closes.back(), book.of(a).price) << i.what << " " << symbol;
      // The one before the last is the previous session's close, the quote's reference.
      EXPECT_EQ(closes[3], book.of(a).previousClose) << i.what << " " << symbol;
    }
  }
}

// The Technology group's YTD figure is recomputed independently here as the plain mean of every
// member's YTD periodChange.
TEST(DailySeriesTest, SectorReturnsAreTheMeanOfTheMembersPeriodChanges) {
  const std::int64_t at = utcMillis(2030, 1, 9, 15, 0);
  const MarketEngine& m = engineAt(at);
  QuoteBook book(m, at);
  const auto members = m.assetsWhere(inSp500);
  // The periods are listed in the order "1W", "YTD", so changePercent[1] below is the YTD entry.
  const auto groups = sectorReturns(book, members, {"1W", "YTD"});
  ASSERT_FALSE(groups.empty());
  const auto& tech = *std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.group == "Technology"; });
  double sum = 0;
  int n = 0;
  for (const Asset* a : members) {
    if (a->sector != "Technology") continue;
    sum += periodChange(m, *a, *parsePeriod("YTD"), at).changePercent;
    ++n;
  }
  // The group's member count must equal the members counted here. The 1e-9 tolerance only absorbs
  // rounding from a different summation order.
  EXPECT_EQ(tech.members, n);
  EXPECT_NEAR(tech.changePercent[1], sum / n, 1e-9);
}

// Each band includes its upper bound, so 25 is still Extreme Fear while 25.5 is Fear, and 55 is
// Neutral while 56 is Greed.
TEST(CryptoSentimentTest, BandsCloseAtTheirUpperBounds) {
  struct Case {
    double index;
    const char* band;
  } cases[] = {{0, "Extreme Fear"}, {25, "Extreme Fear"}, {25.5, "Fear"}, {45, "Fear"},          {45.5, "Neutral"},
               {55, "Neutral"},     {56, "Greed"},         {75, "Greed"}, {75.5, "Extreme Greed"}, {100, "Extreme Greed"}};
  for (const auto& c : cases) EXPECT_EQ(fearGreedBand(c.index), c.band) << c.index;
}

// Inputs (0, 0, 55) give exactly 50. Positive first and second arguments raise the index above 60
// and negative ones drop it below 40. A larger third argument lowers the index. Extreme inputs
// clamp it to 100 or 0, and a NaN first argument yields the neutral 50.
TEST(CryptoSentimentTest, MomentumLiftsTheIndexVolatilityWeighsOnItAndItStaysInRange) {
  EXPECT_EQ(fearGreedIndex(0, 0, 55), 50);
  EXPECT_GT(fearGreedIndex(3, 8, 55), 60);
  EXPECT_LT(fearGreedIndex(-3, -8, 55), 40);
  EXPECT_LT(fearGreedIndex(0, 0, 95), fearGreedIndex(0, 0, 40));
  EXPECT_EQ(fearGreedIndex(40, 80, 10), 100);
  EXPECT_EQ(fearGreedIndex(-40, -80, 200), 0);
  EXPECT_EQ(fearGreedIndex(NAN, 0, 55), 50);
}

// The expected total sums marketCap over every crypto-class asset in the same book, and dominance
// is 100 × BTC-USD's cap / that total.
TEST(CryptoSentimentTest, DominanceAndTotalCapCoverEveryCoin) {
  const std::int64_t at = utcMillis(2030, 1, 9, 15, 0);
  const MarketEngine& m = engineAt(at);
  QuoteBook book(m, at);
  const CryptoSentiment s = cryptoSentiment(book);
  double total = 0;
  for (const Asset& a : m.assets())
    if (a.assetClass == AssetClass::Crypto) total += book.of(a).marketCap;
  EXPECT_DOUBLE_EQ(s.totalMarketCap, total);
  EXPECT_NEAR(s.btcDominance, 100.0 * book.find("BTC-USD")->marketCap / total, 1e-9);
  EXPECT_GE(s.index, 0);
  EXPECT_LE(s.index, 100);
}

}  // namespace
}  // namespace vask::market
