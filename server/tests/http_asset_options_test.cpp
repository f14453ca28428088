// Options, 13F holdings and the crypto and commodity sections over HTTP: all
// priced around the quote of the same instant, refusals for other kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "market/options.h"
#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

void fixClock(TestServer& server) {
  ASSERT_EQ(server.post("/__test/clock", {{"mode", "fixed"}, {"at", "2026-03-11T19:30:00Z"}}).status, 200);
}

// The GET is sent without a token. The status is checked without stopping the test, and the body
// is parsed either way.
json getJson(TestServer& server, const std::string& path) {
  const Reply r = server.get(path);
  EXPECT_EQ(r.status, 200) << path << " " << r.body;
  return r.parsed();
}

TEST(HttpAssetOptionsTest, BlackScholesMatchesTextbookValues) {
  // Hull's example: S 42, K 40, r 10 %, sigma 20 %, half a year: call 4.76, put 0.81.
  EXPECT_NEAR(market::blackScholes(true, 42, 40, 0.5, 0.10, 0.20), 4.76, 0.005);
  EXPECT_NEAR(market::blackScholes(false, 42, 40, 0.5, 0.10, 0.20), 0.81, 0.005);
  // Put-call parity: C - P = S - K e^{-rT}.
  const double c = market::blackScholes(true, 100, 110, 0.25, 0.04, 0.3);
  const double p = market::blackScholes(false, 100, 110, 0.25, 0.04, 0.3);
  // Worked case: 110 × e^(−0.01) ≈ 108.9055, so C − P must be about −8.9055, held to 1e-9.
  EXPECT_NEAR(c - p, 100 - 110 * std::exp(-0.04 * 0.25), 1e-9);
}

TEST(HttpAssetOptionsTest, TheChainIsPricedAroundTheQuoteFromTheMoneyOutwards) {
  TestServer server;
  fixClock(server);
  // The quote and the chain are read at the same fixed instant, so underlyingPrice must equal the
  // quote's price exactly.
  const json quote = getJson(server, "/stocks/quote/AAPL");
  const json chain = getJson(server, "/stocks/AAPL/options-chain");
  const double spot = quote["price"].get<double>();
  EXPECT_EQ(chain["underlyingPrice"], quote["price"]);
  ASSERT_FALSE(chain["expirations"].empty());
  // Without an expiration query, the chain uses the first listed expiration.
  EXPECT_EQ(chain["expiration"], chain["expirations"][0]);
  // ISO dates compare correctly as strings, so this checks that the expiration is not before
  // today.
  EXPECT_GE(chain["expiration"].get<std::string>(), "2026-03-11");
  double previous = 0;
  long calls = 0, puts = 0;
  for (const auto& c : chain["contracts"]) {
    // Contracts must come ordered by the absolute distance of their strike from spot, nearest
    // first. The 1e-9 slack absorbs rounding between equal distances.
    const double distance = std::abs(c["strike"].get<double>() - spot);
    EXPECT_GE(distance, previous - 1e-9);
    previous = distance;
    EXPECT_LE(c["bid"].get<double>(), c["ask"].get<double>());
    EXPECT_EQ(c["expirationDate"], chain["expiration"]);
    (c["type"] == "call" ? calls : puts) += c["volume"].get<long>();
  }
  // The totals must equal the per-type sums of volume taken from the contracts themselves.
  EXPECT_EQ(chain["totalCallVolume"].get<long>(), calls);
  EXPECT_EQ(chain["totalPutVolume"].get<long>(), puts);
  // A deep call is worth at least its intrinsic value.
  for (const auto& c : chain["contracts"])
    if (c["type"] == "call") EXPECT_GE(c["ask"].get<double>() + 0.01, spot - c["strike"].get<double>());

  // Index 3 requires at least four expirations, and picking a later one must return a chain for
  // that date.
  const std::string later = chain["expirations"][3];
  EXPECT_EQ(getJson(server, "/stocks/AAPL/options-chain?expiration=" + later)["expiration"], later);
  // The OMON route takes the symbol with a .US suffix and prices around the same quote.
  const json omon = getJson(server, "/dashboard/options-omon/AAPL.US?expiration=" + later);
  EXPECT_EQ(omon["underlyingPrice"], quote["price"]);
  EXPECT_EQ(omon["calls"].size(), omon["puts"].size());
  EXPECT_FALSE(omon["unavailable"].get<bool>());
  // The at-the-money strike lies within 5 of spot.
  EXPECT_LE(std::abs(omon["atmStrike"].get<double>() - spot), 5.0);

  // An unlisted but well-formed expiration is 404 while a malformed one is 400. Likewise a
  // non-numeric CIK is 400 while an unknown numeric one is 404. Non-US stocks and coins have no
  // options chain.
  const std::vector<std::pair<std::string, int>> refused = {
      {"/stocks/SAP.XETRA/options-chain", 404}, {"/stocks/BTC-USD/options-chain", 404},
      {"/stocks/AAPL/options-chain?expiration=2026-03-12", 404}, {"/stocks/AAPL/options-chain?expiration=soon", 400},
      {"/dashboard/options-omon/0700.HK", 404},  {"/uw/ticker/AAPL/bundle?limit=0", 400},
      {"/dashboard/13f-holdings?cik=12ab", 400}, {"/dashboard/13f-holdings?cik=42", 404},
      {"/institutional/13f/search?query=", 400}};
  for (const auto& [path, status] : refused) EXPECT_EQ(server.get(path).status, status) << path;
}

TEST(HttpAssetOptionsTest, TheBundleAndThe13FHoldings) {
  TestServer server;
  fixClock(server);
  // The bundle is limited to 10 flow rows.
  const json bundle = getJson(server, "/uw/ticker/NVDA/bundle?limit=10");
  // All five sections must report available and carry a data member.
  for (const char* part : {"flow", "optionsVolume", "darkpool", "gex", "maxPain"}) {
    EXPECT_TRUE(bundle[part]["available"].get<bool>()) << part;
    EXPECT_TRUE(bundle[part].contains("data")) << part;
  }
  EXPECT_LE(bundle["flow"]["data"].size(), 10u);
  // Flow timestamps are ISO strings with milliseconds, so a string compare checks that none is
  // after the fixed instant.
  for (const auto& f : bundle["flow"]["data"]) EXPECT_LE(f["created_at"].get<std::string>(), "2026-03-11T19:30:00.000Z");
  const json gex = bundle["gex"]["data"];
  // Five rows of exposure, whose last row is dated today.
  ASSERT_EQ(gex.size(), 5u);
  for (const char* key : {"date", "call_gamma", "put_gamma", "call_delta", "put_delta"}) EXPECT_TRUE(gex.back().contains(key));
  EXPECT_EQ(gex.back()["date"], "2026-03-11");

  // Holdings are looked up by the numeric CIK, with at most 40 rows.
  const json holdings = getJson(server, "/dashboard/13f-holdings?cik=1067983&limit=40");
  EXPECT_EQ(holdings["filerName"], "Berkshire Hathaway Inc.");
  ASSERT_FALSE(holdings["holdings"].empty());
  const std::string reportDate = holdings["reportDate"];
  // The report date is strictly before the fixed day.
  EXPECT_LT(reportDate, "2026-03-11");
  // Value = shares x the close of the report date.
  const json first = holdings["holdings"][0];
  // A year of daily bars for the first holding's ticker supplies the close for its value.
  const json bars = getJson(server, "/stocks/bars?symbol=" + first["ticker"].get<std::string>() + "&range=1Y&timeframe=1Day")["bars"];
  double close = 0;
  // Bars are taken in ascending order, so close ends as the last bar on or before the report date.
  // If that date falls on a weekend, the previous trading day's close is used.
  for (const auto& b : bars)
    if (b["t"].get<std::string>().substr(0, 10) <= reportDate) close = b["close"].get<double>();
  // The value is checked against shares times that close, within one dollar.
  EXPECT_NEAR(first["valueUsd"].get<double>(), first["shares"].get<double>() * close, 1.0);

  // A lower-case query matches the ticker, and every result is AAPL.
  const json search = getJson(server, "/institutional/13f/search?query=aapl");
  ASSERT_FALSE(search["results"].empty());
  for (const auto& r : search["results"]) EXPECT_EQ(r["ticker"], "AAPL");
}

TEST(HttpAssetOptionsTest, CryptoAndCommoditySectionsReadTheQuote) {
  TestServer server;
  fixClock(server);
  // The price map is keyed by symbol, so the coin's quote is picked out by its key.
  const json quote = getJson(server, "/crypto/prices?symbols=BTC-USD")["BTC-USD"];
  const json data = getJson(server, "/crypto/BTC-USD/market-data");
  // Market data reuses the quote's cap and supply rather than computing its own.
  EXPECT_EQ(data["marketCap"], quote["marketCap"]);
  EXPECT_EQ(data["circulatingSupply"], quote["circulatingSupply"]);
  EXPECT_EQ(data["marketCapRank"], 1);
  // The all-time high can never be below the current price.
  EXPECT_GE(data["ath"].get<double>(), quote["price"].get<double>());
  const double price = quote["price"].get<double>();
  // The order book is built around the quote: best bid below it, best ask above it, and a positive
  // spread.
  const json book = getJson(server, "/crypto/BTC-USD/orderbook?limit=20");
  ASSERT_EQ(book["bids"].size(), 20u);
  EXPECT_LT(book["bids"][0]["price"].get<double>(), price);
  EXPECT_GT(book["asks"][0]["price"].get<double>(), price);
  EXPECT_GT(book["spread"].get<double>(), 0);
  const json trades = getJson(server, "/crypto/BTC-USD/trades?limit=15")["trades"];
  ASSERT_EQ(trades.size(), 15u);
  // Every recent trade lies within the day's low–high range from the quote.
  for (const auto& t : trades) {
    EXPECT_GE(t["price"].get<double>(), quote["low"].get<double>());
    EXPECT_LE(t["price"].get<double>(), quote["high"].get<double>());
  }
  // A stock symbol on a crypto route is 404.
  EXPECT_EQ(server.get("/crypto/AAPL/market-data").status, 404);

  // %3D decodes to "=", so the map key is "GC=F".
  const json gold = getJson(server, "/commodities/quotes?symbols=GC%3DF")["GC=F"];
  const json stats = getJson(server, "/commodities/statistics?symbol=GC%3DF");
  // The statistics share their 52-week extremes with the quote of the same instant.
  EXPECT_EQ(stats["week52High"], gold["week52High"]);
  EXPECT_EQ(stats["week52Low"], gold["week52Low"]);
  EXPECT_EQ(stats["category"], "Precious Metals");
  // Drawdown is measured from a high, so it is zero or negative.
  EXPECT_LE(stats["currentDrawdown"].get<double>(), 0);
  const json related = getJson(server, "/commodities/related?symbol=GC%3DF")["related"];
  ASSERT_FALSE(related.empty());
  // The related list never includes the symbol asked about.
  for (const auto& r : related) EXPECT_NE(r["symbol"], "GC=F");
  // With years=5, each month's positive and negative counts sum to five. Every one of the five
  // years therefore contributes a non-flat return for every month.
  const json season = getJson(server, "/commodities/seasonality?symbol=GC%3DF&years=5");
  ASSERT_EQ(season["monthlyReturns"].size(), 12u);
  for (const auto& m : season["monthlyReturns"])
    EXPECT_EQ(m["positiveCount"].get<int>() + m["negativeCount"].get<int>(), 5) << m.dump();
  // years=0 and years=21 are both refused, while 5 is accepted.
  for (const std::string bad : {"/commodities/seasonality?symbol=GC%3DF&years=0", "/commodities/seasonality?symbol=GC%3DF&years=21"})
    EXPECT_EQ(server.get(bad).status, 400);
  EXPECT_EQ(server.get("/commodities/statistics?symbol=AAPL").status, 404);
}

}  // namespace
}  // namespace vask
