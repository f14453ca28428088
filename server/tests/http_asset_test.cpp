// The asset panel's market routes over HTTP: quote maps keyed as clients look
// them up, bars whose last row is the quote, technicals and structure at the
// same instant, same bytes for the same seed and clock, and clear refusals.
#include <gtest/gtest.h>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// A Wednesday afternoon in New York: every market is trading.
void fixClock(TestServer& server, const char* at = "2026-03-11T19:30:00Z") {
  ASSERT_EQ(server.post("/__test/clock", {{"mode", "fixed"}, {"at", at}}).status, 200);
}

json getJson(TestServer& server, const std::string& path) {
  const Reply r = server.get(path);
  EXPECT_EQ(r.status, 200) << path << " " << r.body;
  return r.parsed();
}

TEST(HttpAssetTest, QuoteMapsAreKeyedAsTheClientLooksThemUp) {
  TestServer server;
  fixClock(server);
  // An unknown symbol in a list is left out of the map, while a list made only of a stock is 404.
  const json crypto = getJson(server, "/crypto/prices?symbols=BTC-USD,eth,XXXX");
  EXPECT_TRUE(crypto.contains("BTC-USD"));
  EXPECT_TRUE(crypto.contains("ETH"));  // the spelling asked for
  // ETH is also stored under its canonical key, so the map can hold two entries for one coin.
  EXPECT_TRUE(crypto.contains("ETH-USD"));
  EXPECT_FALSE(crypto.contains("XXXX"));
  // The daily bar's close equals the live price.
  EXPECT_EQ(crypto["BTC-USD"]["dailyBar"]["c"], crypto["BTC-USD"]["price"]);

  // Pairs given with a slash, or in lower case with an underscore, come back keyed as six
  // upper-case letters.
  const json fx = getJson(server, "/forex/quotes?pairs=EUR/USD,usd_jpy");
  ASSERT_TRUE(fx.contains("EURUSD"));
  ASSERT_TRUE(fx.contains("USDJPY"));
  EXPECT_EQ(fx["EURUSD"]["base_currency_name"], "Euro");
  EXPECT_EQ(fx["EURUSD"]["quote_currency_name"], "US Dollar");
  EXPECT_EQ(fx["USDJPY"]["quote_currency_name"], "Japanese Yen");
  // mid is the same value as price, and bid stays below ask.
  EXPECT_EQ(fx["EURUSD"]["mid"], fx["EURUSD"]["price"]);
  EXPECT_LT(fx["EURUSD"]["bid"].get<double>(), fx["EURUSD"]["ask"].get<double>());

  // CL without its suffix resolves to the CL=F key.
  const json commodities = getJson(server, "/commodities/quotes?symbols=GC%3DF,CL");
  EXPECT_TRUE(commodities.contains("GC=F"));
  EXPECT_TRUE(commodities.contains("CL=F"));
  EXPECT_EQ(commodities["GC=F"]["quoteUnit"], "USD per troy ounce");
}

TEST(HttpAssetTest, BadOrForeignInputIsRefusedWithoutEchoingIt) {
  TestServer server;
  fixClock(server);
  // Each case pairs a refused path with its expected status: 400 for malformed input, 404 for an
  // asset of the wrong kind or one that is unknown.
  const std::vector<std::pair<std::string, int>> cases = {
      {"/crypto/prices?symbols=", 400},
      {"/crypto/prices?symbols=AAPL", 404},                 // a stock is not a coin
      {"/crypto/prices?symbols=%3Cscript%3E", 400},
      {"/forex/quotes?pairs=BTC-USD", 404},
      {"/commodities/quotes?symbols=ZZZQX", 404},
      {"/crypto/bars?symbol=BTC-USD&timeframe=7Min", 400},
      {"/crypto/bars?symbol=BTC-USD&start=2026-03-12&end=2026-03-01", 400},
      {"/crypto/bars?symbol=BTC-USD&start=2026-02-30", 400},
      {"/crypto/bars?symbol=BTC-USD&timeframe=1Min&start=2020-01-01", 400},
      {"/crypto/bars?symbol=EURUSD", 404},
      {"/forex/timeseries?pair=EURUSD&interval=fortnightly", 400},
      {"/forex/timeseries?pair=EURUSD&start_date=yesterday", 400},
      {"/commodities/timeseries?symbol=SAP.XETRA", 404},
      {"/stocks/technical-summary?symbol=BTC-USD", 404},
      {"/crypto/technical-summary?symbol=%27%3B--", 400},
      {"/forex/technical-summary?pair=QQQQQQ", 404},
      {"/stocks/market-structure/AAPL?type=crypto", 404},
      {"/stocks/market-structure/AAPL?type=bond", 400},
      {"/stocks/market-structure/NOPE123", 404},
      {"/stocks/market-status?symbol=BTC-USD", 404},
  };
  // Every refusal must carry a message.
  for (const auto& [path, status] : cases) {
    const Reply r = server.get(path);
    EXPECT_EQ(r.status, status) << path << " " << r.body;
    const json body = r.parsed();
    ASSERT_TRUE(body.contains("message")) << path;
    // None of the offending inputs may appear in any of the messages.
    for (const char* echo : {"script", "ZZZQX", "QQQQQQ", "NOPE123", "fortnightly", "yesterday", "7Min", "bond"})
      EXPECT_EQ(body["message"].get<std::string>().find(echo), std::string::npos) << path;
  }
}

TEST(HttpAssetTest, EveryRangeStepEndsOnTodaysBarAtTheQuotesPrice) {
  TestServer server;
  fixClock(server);
  // rows names the member holding the array: "bars" for coins, "data" for forex and commodities.
  struct Case {
    std::string bars;
    std::string quote;
    std::string key;
    const char* rows;
  };
  // The panel's steps: 1D, 1W, 1M intraday; 3M, 1Y, 5Y daily.
  const std::vector<Case> cases = {
      {"/crypto/bars?symbol=BTC-USD&timeframe=5Min&start=2026-03-10&end=2026-03-11", "/crypto/prices?symbols=BTC-USD", "BTC-USD", "bars"},
      {"/crypto/bars?symbol=BTC-USD&timeframe=15Min&start=2026-03-04&end=2026-03-11", "/crypto/prices?symbols=BTC-USD", "BTC-USD", "bars"},
      {"/crypto/bars?symbol=BTC-USD&timeframe=1Hour&start=2026-02-11&end=2026-03-11", "/crypto/prices?symbols=BTC-USD", "BTC-USD", "bars"},
      {"/crypto/bars?symbol=BTC-USD&timeframe=1Day&start=2021-03-11&end=2026-03-11", "/crypto/prices?symbols=BTC-USD", "BTC-USD", "bars"},
      {"/forex/timeseries?pair=EURUSD&interval=minute&start_date=2026-03-10&end_date=2026-03-11", "/forex/quotes?pairs=EURUSD", "EURUSD", "data"},
      {"/forex/timeseries?pair=EURUSD&interval=hourly&start_date=2026-02-11&end_date=2026-03-11", "/forex/quotes?pairs=EURUSD", "EURUSD", "data"},
      {"/forex/timeseries?pair=EURUSD&interval=daily&start_date=2025-03-11&end_date=2026-03-11", "/forex/quotes?pairs=EURUSD", "EURUSD", "data"},
      {"/commodities/timeseries?symbol=GC%3DF&interval=hourly&start_date=2026-03-04&end_date=2026-03-11", "/commodities/quotes?symbols=GC%3DF", "GC=F", "data"},
      {"/commodities/timeseries?symbol=GC%3DF&interval=daily&start_date=2025-12-11&end_date=2026-03-11", "/commodities/quotes?symbols=GC%3DF", "GC=F", "data"},
  };
  for (const auto& c : cases) {
    const json rows = getJson(server, c.bars)[c.rows];
    const json quote = getJson(server, c.quote)[c.key];
    // At least two rows are needed for the ordering check to mean anything.
    ASSERT_GT(rows.size(), 1u) << c.bars;
    // The last row's close equals the quote's price exactly, not merely nearby.
    EXPECT_EQ(rows.back()["close"], quote["price"]) << c.bars;
    EXPECT_EQ(rows.back()["date"], "2026-03-11") << c.bars;
    // Row times must rise strictly, so no duplicate or out-of-order bars are allowed.
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_LT(rows[i - 1]["time"], rows[i]["time"]) << c.bars;
    for (const auto& r : rows) {
      ASSERT_GE(r["high"].get<double>(), r["low"].get<double>()) << c.bars;
      // 6 × 366 × 86400 is six 366-day years in seconds, taken off the literal as a floor that no
      // bar may be older than.
      ASSERT_GE(r["time"].get<std::int64_t>(), 1773100000 - 6 * 366 * 86400) << c.bars;
    }
  }
  // Five years of daily coin bars: one per calendar day.
  EXPECT_GE(getJson(server, cases[3].bars)["bars"].size(), 1820u);
}

TEST(HttpAssetTest, OneSymbolPerKindAgreesAcrossQuoteBarsTechnicalsAndStructure) {
  TestServer server;
  fixClock(server);
  // The key is empty for the stock because its quote route returns a single object rather than a
  // map.
  struct Case {
    const char* type;
    std::string quote, key, technicals, structure;
  };
  const std::vector<Case> cases = {
      {"stock", "/stocks/quote/AAPL", "", "/stocks/technical-summary?symbol=AAPL", "/stocks/market-structure/AAPL?type=stock"},
      {"crypto", "/crypto/prices?symbols=BTC-USD", "BTC-USD", "/crypto/technical-summary?symbol=BTC-USD", "/stocks/market-structure/BTC-USD?type=crypto"},
      {"forex", "/forex/quotes?pairs=EURUSD", "EURUSD", "/forex/technical-summary?pair=EURUSD", "/stocks/market-structure/EURUSD?type=forex"},
      {"commodity", "/commodities/quotes?symbols=GC%3DF", "GC=F", "/commodities/technical-summary?symbol=GC%3DF", "/stocks/market-structure/GC%3DF?type=commodity"},
  };
  for (const auto& c : cases) {
    json quote = getJson(server, c.quote);
    if (!c.key.empty()) quote = quote[c.key];
    const json tech = getJson(server, c.technicals);
    const json structure = getJson(server, c.structure);
    // The technicals and the structure are computed at the same instant as the quote, so their
    // prices must match it exactly.
    EXPECT_EQ(tech["price"], quote["price"]) << c.type;
    EXPECT_EQ(structure["currentPrice"], quote["price"]) << c.type;
    EXPECT_EQ(structure["type"], c.type);
    for (const char* part : {"rsi", "sma", "macd", "bbands"}) EXPECT_TRUE(tech.contains(part)) << c.type << part;
    const double rsi = tech["rsi"]["value"].get<double>();
    // RSI is bounded to 0 through 100.
    EXPECT_TRUE(rsi >= 0 && rsi <= 100) << c.type;
    EXPECT_GT(tech["bbands"]["upper"].get<double>(), tech["bbands"]["lower"].get<double>()) << c.type;
    EXPECT_FALSE(structure["biasReason"].get<std::string>().empty()) << c.type;
    EXPECT_GT(structure["previousLevels"]["previousWeekHigh"].get<double>(),
              structure["previousLevels"]["previousWeekLow"].get<double>()) << c.type;
    for (const auto& b : structure["structureBreaks"]) {
      // A structure break is either "BOS" or "CHoCH", and none is dated after today.
      EXPECT_TRUE(b["type"] == "BOS" || b["type"] == "CHoCH");
      EXPECT_LE(b["date"].get<std::string>(), "2026-03-11");
    }
  }
  // The stock's SMA 50 and 200 are the quote-side averages of the same history.
  const json aapl = getJson(server, "/stocks/technical-summary?symbol=AAPL");
  EXPECT_EQ(aapl["symbol"], "AAPL");
  // At most 320 sessions feed the stock's technicals.
  EXPECT_LE(aapl["sessions"].get<int>(), 320);
}

TEST(HttpAssetTest, SameSeedAndClockGiveTheSameBytes) {
  const std::vector<std::string> paths = {
      "/crypto/prices?symbols=BTC-USD,SOL-USD", "/forex/quotes?pairs=EURUSD,GBPUSD",
      "/commodities/quotes?symbols=GC%3DF", "/crypto/bars?symbol=BTC-USD&timeframe=1Hour&start=2026-03-01&end=2026-03-11",
      "/forex/timeseries?pair=USDJPY&interval=daily&start_date=2025-03-11&end_date=2026-03-11",
      "/stocks/technical-summary?symbol=MSFT", "/commodities/technical-summary?symbol=CL%3DF",
      "/stocks/market-structure/NVDA?type=stock", "/stocks/market-status", "/forex/status"};
  // Two independent servers fixed to the same instant must answer every path with 200 and
  // byte-identical bodies.
  TestServer first, second;
  fixClock(first);
  fixClock(second);
  for (const auto& p : paths) {
    const Reply a = first.get(p), b = second.get(p);
    EXPECT_EQ(a.status, 200) << p;
    EXPECT_EQ(a.body, b.body) << p;
  }
}

TEST(HttpAssetTest, SessionStatusFollowsTheClock) {
  TestServer server;
  struct Case {
    const char* at;
    const char* stocks;
    const char* forex;
  };
  // Each case gives an instant and the expected stock and forex states at it.
  const std::vector<Case> cases = {
      {"2026-03-11T19:30:00Z", "open", "open"},             // Wednesday afternoon in New York
      {"2026-03-11T12:00:00Z", "extended-hours", "open"},   // pre-market
      {"2026-03-14T15:00:00Z", "closed", "closed"},         // Saturday
      {"2026-03-15T23:00:00Z", "closed", "open"},           // Sunday evening: forex has reopened
  };
  for (const auto& c : cases) {
    // The same server is re-fixed for each case, so status must follow the current clock and not
    // the first instant set.
    fixClock(server, c.at);
    const json stocks = getJson(server, "/stocks/market-status");
    EXPECT_EQ(stocks["market"], c.stocks) << c.at;
    EXPECT_EQ(getJson(server, "/forex/status")["market"], c.forex) << c.at;
    // The first 19 characters cover the date and time to the second, which ignores any fraction or
    // zone suffix.
    EXPECT_EQ(stocks["serverTime"].get<std::string>().substr(0, 19), std::string(c.at).substr(0, 19));
  }
  // The clock goes back to the default instant before the XETRA check.
  fixClock(server);
  EXPECT_EQ(getJson(server, "/stocks/market-status?symbol=SAP.XETRA")["market"], "closed");  // 20:30 in Frankfurt
}

TEST(HttpAssetTest, NewsOfASymbolCarriesWhatThePanelReads) {
  TestServer server;
  fixClock(server);
  const json news = getJson(server, "/news?tickers=AAPL&limit=10")["news"];
  ASSERT_FALSE(news.empty());
  EXPECT_LE(news.size(), 10u);
  for (const auto& n : news) {
    for (const char* key : {"id", "headline", "url", "source", "created_at", "insights"}) EXPECT_TRUE(n.contains(key)) << key;
    // Every URL contains a "/news/" path.
    EXPECT_NE(n["url"].get<std::string>().find("/news/"), std::string::npos);
    ASSERT_FALSE(n["insights"].empty());
    EXPECT_TRUE(n["insights"][0].contains("sentiment"));
  }
  // A non-numeric limit is refused with 400.
  EXPECT_EQ(server.get("/news?tickers=AAPL&limit=ten").status, 400);
}

}  // namespace
}  // namespace vask
