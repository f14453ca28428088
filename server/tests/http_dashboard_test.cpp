// The dashboard's market data over HTTP: the overview and its price refresh, the macro overview,
// market hours, snapshots, sentiment, movers and heatmaps, each read at one instant of the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// A Wednesday, mid-session in New York.
constexpr const char* kSessionRunning = "2030-01-09T15:00:00Z";

// Fixes the server clock at the given instant through the test hook, so every later read in the
// test sees the same moment; an ASSERT here returns only from this helper, not from the calling
// test.
void setClock(TestServer& server, const std::string& iso) {
  ASSERT_EQ(server.post("/__test/clock", {{"mode", "fixed"}, {"at", iso}}).status, 200);
}

// Uses EXPECT rather than ASSERT so the body is still returned after a non-200 status, and later
// checks report what is missing.
json getOk(TestServer& server, const std::string& path) {
  const Reply r = server.get(path);
  EXPECT_EQ(r.status, 200) << path << " " << r.body;
  return r.parsed();
}

// Returns the first row whose "symbol" matches, or nullptr; rows without a symbol read as "" and
// never match, and the pointer stays valid only while rows lives.
const json* findRow(const json& rows, const std::string& symbol) {
  for (const auto& r : rows)
    if (r.value("symbol", "") == symbol) return &r;
  return nullptr;
}

// Only the presence of each key is checked here, not its type or value; the later tests check the
// values.
TEST(HttpDashboardTest, EveryEndpointAnswersTheFieldsItsWidgetReads) {
  TestServer server;
  setClock(server, kSessionRunning);
  struct Case {
    std::string path;
    std::vector<std::string> keys;
  } cases[] = {
      {"/dashboard/market-overview",
       {"indices", "globalIndices", "globalMarketIndices", "crypto", "forex", "commodities", "movers", "tickerStocks",
        "timestamp", "marketStatus", "sectorPerformance", "sectorMultiTimeframe", "marketBreadth", "treasuryYields",
        "news", "earningsCalendar", "economicCalendar", "politicianTrades"}},
      {"/dashboard/prices",
       {"indices", "globalIndices", "crypto", "forex", "commodities", "movers", "tickerStocks", "timestamp"}},
      {"/macro/dashboard", {"asOf", "yieldCurve", "fx", "commodities", "vol", "crypto", "regional"}},
      {"/market-calendar/regions", {"regions"}},
      {"/movers/premarket?direction=up&limit=30&minPctChange=2", {"movers", "window", "direction"}},
      {"/movers/unusual-volume?limit=30&multiplier=3", {"movers", "multiplier"}},
      {"/movers/52w-extremes?type=highs&limit=30", {"movers", "type", "lookback_days"}},
      {"/movers/stocks?top=30", {"gainers", "losers", "exchange"}},
      {"/movers/crypto?top=15&tier=liquid", {"gainers", "losers"}},
      {"/movers/forex?top=10", {"gainers", "losers"}},
      {"/stocks/snapshots/alpaca?symbols=ITX.MC,SAP.XETRA,2330.TW,PETR4.SA", {"ITX.MC", "SAP.XETRA", "2330.TW", "PETR4.SA"}},
      {"/dashboard/crypto-sentiment", {"fearGreedIndex", "btcDominance", "totalMarketCap"}},
      {"/heatmap/sector?market=sp500", {"asOf", "market", "tiles", "tileMarketCapSource"}},
      {"/heatmap/sector?market=ibex35", {"asOf", "market", "tiles"}},
      {"/heatmap/crypto?limit=100", {"asOf", "market", "tiles"}},
  };
  for (const auto& c : cases) {
    const json body = getOk(server, c.path);
    for (const auto& key : c.keys) EXPECT_TRUE(body.contains(key)) << c.path << " lacks " << key;
  }

  // indices, globalIndices and tickerStocks are objects keyed by symbol, while globalMarketIndices
  // is an array of rows that carry their symbol, so it is collected into a set first.
  const json overview = getOk(server, "/dashboard/market-overview");
  for (const char* key : {"SPY", "QQQ", "DIA", "IWM"}) EXPECT_TRUE(overview["indices"].contains(key)) << key;
  for (const char* key : {"VIXY", "TNX", "DXY", "EFA", "EWG", "EWJ", "FXI"})
    EXPECT_TRUE(overview["globalIndices"].contains(key)) << key;
  std::set<std::string> global;
  for (const auto& g : overview["globalMarketIndices"]) global.insert(g["symbol"].get<std::string>());
  for (const char* s : {"^VIX", "^VIX3M", "DX-Y.NYB", "^TNX", "^FTSE", "^GDAXI"}) EXPECT_TRUE(global.count(s)) << s;
  for (const char* s : {"AAPL", "MSFT", "NVDA"}) EXPECT_TRUE(overview["tickerStocks"].contains(s)) << s;
  const json& snapshot = overview["tickerStocks"]["AAPL"];
  for (const char* key : {"latestTrade", "dailyBar", "prevDailyBar", "avgVolume", "week52High", "week52Low", "currency"})
    EXPECT_TRUE(snapshot.contains(key)) << key;
  // At the fixed mid-session instant the overview must report the market open.
  EXPECT_TRUE(overview["marketStatus"]["isOpen"].get<bool>());
  EXPECT_EQ(overview["marketStatus"]["status"], "open");

  std::vector<std::string> maturities;
  for (const auto& y : overview["treasuryYields"]["yields"]) maturities.push_back(y["maturity"]);
  // The maturities must come in exactly this order, shortest first.
  EXPECT_EQ(maturities, (std::vector<std::string>{"3M", "2Y", "5Y", "10Y", "30Y"}));

  const json macro = getOk(server, "/macro/dashboard");
  // The vol.move price must be above 40.
  EXPECT_GT(macro["vol"]["move"]["price"].get<double>(), 40);
  std::vector<std::string> regions;
  for (const auto& r : macro["regional"]) regions.push_back(r["region"]);
  // The regional rows must come in exactly this order.
  EXPECT_EQ(regions, (std::vector<std::string>{"ES", "AR", "EU"}));
}

// A symbol's price, change and change percent are the same in every answer taken at one instant:
// quote, ticker item, mover row, heatmap tile, snapshot, yield tile and the end of its sparkline.
TEST(HttpDashboardTest, OneSymbolReadsTheSameInEveryEndpointAtOneInstant) {
  // The quote route is the reference; EXPECT_EQ on JSON values compares numbers exactly, so every
  // endpoint has to yield the identical value, not merely a close one.
  TestServer server;
  setClock(server, kSessionRunning);

  const json aapl = getOk(server, "/stocks/quote/AAPL");
  const json overview = getOk(server, "/dashboard/market-overview");
  const json prices = getOk(server, "/dashboard/prices");
  const json movers = getOk(server, "/movers/stocks?top=50");
  const json heatmap = getOk(server, "/heatmap/sector?market=sp500");
  const json snapshots = getOk(server, "/stocks/snapshots/alpaca?symbols=AAPL");

  // The full overview and the lighter prices answer must agree with the quote and with each other.
  for (const json* body : {&overview, &prices}) {
    const json& item = (*body)["tickerStocks"]["AAPL"];
    EXPECT_EQ(item["latestTrade"]["p"], aapl["price"]);
    EXPECT_EQ(item["prevDailyBar"]["c"], aapl["previousClose"]);
  }
  EXPECT_EQ(snapshots["AAPL"]["latestTrade"]["p"], aapl["price"]);
  // A symbol that moved appears among the gainers or among the losers, so both sides are searched
  // with top=50.
  const json* row = findRow(movers["gainers"], "AAPL");
  if (!row) row = findRow(movers["losers"], "AAPL");
  // ASSERT ends the test here, since the row is dereferenced below.
  ASSERT_NE(row, nullptr) << "AAPL moved, so it ranks on one side";
  EXPECT_EQ((*row)["price"], aapl["price"]);
  EXPECT_EQ((*row)["change"], aapl["change"]);
  EXPECT_EQ((*row)["percent_change"], aapl["changePercent"]);
  const json* tile = findRow(heatmap["tiles"], "AAPL");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ((*tile)["price"], aapl["price"]);
  EXPECT_EQ((*tile)["changePct"], aapl["changePercent"]);
  EXPECT_EQ((*tile)["marketCap"], aapl["marketCap"]);

  // The overview's movers are the same rows as the movers route's.
  for (const char* side : {"gainers", "losers"})
    for (const auto& r : overview["movers"][side]) {
      const json* same = findRow(movers[side], r["symbol"]);
      ASSERT_NE(same, nullptr) << r["symbol"];
      // The whole row object is compared, so every field of an overview mover, not just its price,
      // equals the movers route's row.
      EXPECT_EQ(*same, r);
    }

  // The 10-year yield: in percent, its change in percentage points, everywhere.
  const json tnx = getOk(server, "/stocks/quote/%5ETNX");
  const json macro = getOk(server, "/macro/dashboard");
  // The quote path spells "^TNX" percent-encoded as %5E; the yield is keyed TNX in globalIndices
  // but ^TNX in the market tape.
  EXPECT_EQ(overview["globalIndices"]["TNX"]["latestTrade"]["p"], tnx["price"]);
  const json* tape = findRow(overview["globalMarketIndices"], "^TNX");
  ASSERT_NE(tape, nullptr);
  EXPECT_EQ((*tape)["price"], tnx["price"]);
  EXPECT_EQ((*tape)["change"], tnx["change"]);
  bool seenTen = false;
  for (const auto& y : overview["treasuryYields"]["yields"])
    if (y["maturity"] == "10Y") {
      seenTen = true;
      EXPECT_EQ(y["rate"], tnx["price"]);
      EXPECT_EQ(y["change"], tnx["change"]);
    }
  EXPECT_TRUE(seenTen);
  for (const auto& t : macro["yieldCurve"]["tenors"])
    if (t["label"] == "10Y") {
      EXPECT_EQ(t["yield"], tnx["price"]);
      EXPECT_EQ(t["change"], tnx["change"]);
    }

  // Bitcoin: ticker pair, macro row and the end of its sparkline, tile, mover row.
  const json btc = getOk(server, "/stocks/quote/BTC-USD");
  // The crypto pair's todaysChangePerc has to equal the quote's changePercent.
  EXPECT_EQ(overview["crypto"]["BTC-USD"]["price"], btc["price"]);
  EXPECT_EQ(overview["crypto"]["BTC-USD"]["todaysChangePerc"], btc["changePercent"]);
  const json* macroBtc = findRow(macro["crypto"], "BTC-USD");
  ASSERT_NE(macroBtc, nullptr);
  EXPECT_EQ((*macroBtc)["price"], btc["price"]);
  EXPECT_EQ((*macroBtc)["changePct24h"], btc["changePercent"]);
  // The sparkline holds five values and its last one is the current price.
  ASSERT_EQ((*macroBtc)["spark5d"].size(), 5u);
  EXPECT_EQ((*macroBtc)["spark5d"].back(), btc["price"]);
  // A limit of 250 makes sure Bitcoin is among the tiles.
  const json coins = getOk(server, "/heatmap/crypto?limit=250");
  const json* coin = findRow(coins["tiles"], "BTC-USD");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ((*coin)["price"], btc["price"]);

  // Gold: the commodity row, the macro row and its sparkline.
  const json gold = getOk(server, "/stocks/quote/GC%3DF");
  // The gold quote was requested as GC%3DF, the percent-encoded form of "GC=F", the symbol the
  // rows carry.
  const json* goldRow = findRow(overview["commodities"], "GC=F");
  ASSERT_NE(goldRow, nullptr);
  EXPECT_EQ((*goldRow)["price"], gold["price"]);
  EXPECT_EQ((*goldRow)["changePercent"], gold["changePercent"]);
  const json* macroGold = findRow(macro["commodities"], "GC=F");
  ASSERT_NE(macroGold, nullptr);
  EXPECT_EQ((*macroGold)["spark5d"].back(), gold["price"]);

  // Euro: the forex pair of the overview against its quote.
  const json eur = getOk(server, "/stocks/quote/EURUSD");
  // The forex pair reports its mid price, which has to equal the quote's price.
  EXPECT_EQ(overview["forex"]["EURUSD"]["mid"], eur["price"]);
  EXPECT_EQ(overview["forex"]["EURUSD"]["previousClose"], eur["previousClose"]);
}

// Two reads at one fixed instant must be identical in full, while moving the clock must move both
// the price and the timestamp.
TEST(HttpDashboardTest, PricesFollowTheClockAndRepeatAtTheSameInstant) {
  TestServer server;
  setClock(server, kSessionRunning);
  const json first = getOk(server, "/dashboard/prices");
  EXPECT_EQ(getOk(server, "/dashboard/prices"), first) << "same instant, same answer";
  // 15000 ms is 15 seconds on the test clock, enough for the generated price to change.
  ASSERT_EQ(server.post("/__test/clock", {{"advanceMs", 15000}}).status, 200);
  const json later = getOk(server, "/dashboard/prices");
  EXPECT_NE(later["tickerStocks"]["AAPL"]["latestTrade"]["p"], first["tickerStocks"]["AAPL"]["latestTrade"]["p"]);
  EXPECT_NE(later["timestamp"], first["timestamp"]);
}

TEST(HttpDashboardTest, BreadthSectorsAndYieldsDescribeTheSameStocksAsTheHeatmap) {
  TestServer server;
  setClock(server, kSessionRunning);
  const json overview = getOk(server, "/dashboard/market-overview");
  const json heatmap = getOk(server, "/heatmap/sector?market=sp500");
  // Each bool adds 1 when true, so tiles with exactly zero change are neither advancers nor
  // decliners but still count in the total.
  int up = 0, down = 0;
  std::set<std::string> sectors;
  for (const auto& t : heatmap["tiles"]) {
    up += t["changePct"].get<double>() > 0;
    down += t["changePct"].get<double>() < 0;
    sectors.insert(t["sector"].get<std::string>());
  }
  const json& b = overview["marketBreadth"];
  EXPECT_EQ(b["advancers"], up) << "green tiles are the advancers";
  EXPECT_EQ(b["decliners"], down);
  // The breadth total is the number of tiles, so breadth covers exactly the heatmap's stocks.
  EXPECT_EQ(b["total"], heatmap["tiles"].size());
  // One sector performance entry and one multi-timeframe entry per distinct sector among the
  // tiles.
  EXPECT_EQ(overview["sectorPerformance"].size(), sectors.size());
  EXPECT_EQ(overview["sectorMultiTimeframe"].size(), sectors.size());
  for (const auto& s : overview["sectorMultiTimeframe"])
    for (const char* h : {"1W", "1M", "3M", "YTD", "1Y"}) EXPECT_TRUE(s["returns"][h].is_number()) << h;

  // Both rates start at 0, so the check that the 2Y rate is above 0 also proves the 2Y row was
  // found.
  double two = 0, ten = 0;
  for (const auto& y : overview["treasuryYields"]["yields"]) {
    if (y["maturity"] == "2Y") two = y["rate"];
    if (y["maturity"] == "10Y") ten = y["rate"];
  }
  EXPECT_GT(two, 0);
  // The spread is the 10-year rate minus the 2-year: with 4.2 and 4.5 it is -0.3 and isInverted is
  // true.
  EXPECT_NEAR(overview["treasuryYields"]["spread2Y10Y"].get<double>(), ten - two, 1e-9);
  EXPECT_EQ(overview["treasuryYields"]["isInverted"], ten < two);

  // Tiles come largest first, with their real caps.
  double previous = 1e30;
  // previous starts at 1e30, so the first tile always passes; after that each cap must be no
  // larger than the one before, largest first.
  for (const auto& t : heatmap["tiles"]) {
    EXPECT_LE(t["marketCap"].get<double>(), previous);
    previous = t["marketCap"];
  }
  EXPECT_EQ(heatmap["tileMarketCapSource"], "real");
  const json ibex = getOk(server, "/heatmap/sector?market=ibex35");
  // Every IBEX tile must end in ".MC"; a symbol shorter than three characters would make substr
  // throw and fail the test.
  for (const auto& t : ibex["tiles"])
    EXPECT_EQ(t["symbol"].get<std::string>().substr(t["symbol"].get<std::string>().size() - 3), ".MC");
}

// Each bad value gets a 400 whose message must not repeat what was sent, so nothing the client
// typed is reflected back into a page.
TEST(HttpDashboardTest, BadParametersAreRefusedWithoutEchoingTheValue) {
  TestServer server;
  std::string many;
  // Builds fifty-one comma-separated copies of AAPL.
  for (int i = 0; i < 51; ++i) many += (i ? "," : "") + std::string("AAPL");
  struct Case {
    std::string path;
    // An empty value skips the echo check; that case sends no symbols at all.
    std::string sent;  // must not come back in the message
  } cases[] = {
      {"/heatmap/sector?market=zzqxmarket", "zzqxmarket"},
      {"/movers/stocks?exchange=ZZQXEX", "ZZQXEX"},
      {"/movers/stocks?exchange=CRYPTO", "CRYPTO"},
      {"/movers/premarket?exchange=ZZQXEX", "ZZQXEX"},
      {"/movers/52w-extremes?exchange=%3Cscript%3E", "<script>"},
      {"/movers/stocks?top=zzqx", "zzqx"},
      {"/movers/stocks?top=2.5", "2.5"},
      {"/movers/crypto?top=1e3", "1e3"},
      {"/heatmap/crypto?limit=zzqx", "zzqx"},
      {"/movers/premarket?limit=ten", "ten"},
      {"/movers/premarket?direction=zzqxsideways", "zzqxsideways"},
      {"/movers/premarket?minPctChange=zzqx", "zzqx"},
      {"/movers/52w-extremes?type=zzqxmiddle", "zzqxmiddle"},
      {"/movers/unusual-volume?multiplier=zzqx", "zzqx"},
      {"/movers/crypto?tier=zzqxtier", "zzqxtier"},
      {"/stocks/snapshots/alpaca", ""},
      {"/stocks/snapshots/alpaca?symbols=" + many, "AAPL"},
      {"/stocks/snapshots/alpaca?symbols=AAPL,ZZQX%27%3BDROP", "ZZQX"},
      {"/stocks/snapshots/alpaca?symbols=" + std::string(40, 'Q'), std::string(40, 'Q')},
  };
  for (const auto& c : cases) {
    const Reply r = server.get(c.path);
    EXPECT_EQ(r.status, 400) << c.path << " " << r.body;
    const json body = r.parsed();
    ASSERT_TRUE(body.contains("message")) << c.path;
    // The "<script>" and quote-semicolon cases are percent-encoded in the path, so the check looks
    // for the decoded value in the message.
    if (!c.sent.empty())
      EXPECT_EQ(body["message"].get<std::string>().find(c.sent), std::string::npos) << c.path << ": " << body["message"];
  }
}

// Out-of-range counts are clamped rather than refused: zero and negatives give at most one row,
// and a count beyond the 32-bit range or 500 gives at most 50.
TEST(HttpDashboardTest, CountsAreClampedAndUnknownSnapshotsLeftOut) {
  TestServer server;
  setClock(server, kSessionRunning);
  struct Case {
    std::string path;
    std::string list;
    std::size_t most;
  } cases[] = {
      {"/movers/stocks?top=0", "gainers", 1},       {"/movers/stocks?top=-5", "losers", 1},
      {"/movers/stocks?top=99999999999999", "gainers", 50}, {"/movers/crypto?top=500", "gainers", 50},
      {"/heatmap/crypto?limit=0", "tiles", 1},       {"/movers/52w-extremes?limit=0", "movers", 1},
  };
  for (const auto& c : cases) {
    const json body = getOk(server, c.path);
    // Only an upper bound is checked, so an empty list also passes.
    EXPECT_LE(body[c.list].size(), c.most) << c.path;
  }
  // With a limit of 1 the single tile is the largest coin, Bitcoin.
  EXPECT_EQ(getOk(server, "/heatmap/crypto?limit=1")["tiles"][0]["symbol"], "BTC-USD");
  // A limit of 1000 is cut to at most 250 tiles, and more than 10 must come back.
  const json crypto = getOk(server, "/heatmap/crypto?limit=1000");
  EXPECT_GT(crypto["tiles"].size(), 10u);
  EXPECT_LE(crypto["tiles"].size(), 250u);
  // Only ITX.MC comes back: the unknown symbol and the lower-case spelling add no key of their
  // own.
  const json snaps = getOk(server, "/stocks/snapshots/alpaca?symbols=ITX.MC,NOSUCH,itx.mc");
  EXPECT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(snaps.contains("ITX.MC"));
}

// No clock is set, so snapshots for these symbols must exist at whatever instant the server starts
// with.
TEST(HttpDashboardTest, EveryRegionalStockOfTopStocksHasASnapshot) {
  TestServer server;
  const std::vector<std::string> regions[] = {
      {"ITX.MC", "SAN.MC", "IBE.MC", "TEF.MC", "MC.PA", "AIR.PA", "OR.PA", "SAP.XETRA", "SIE.XETRA", "ALV.XETRA",
       "ASML.AS", "SHEL.LSE", "AZN.LSE", "NESN.SW", "ROG.SW"},
      {"2330.TW", "005930.KO", "0700.HK", "9988.HK"},
      {"PETR4.SA", "VALE3.SA"},
  };
  for (const auto& symbols : regions) {
    std::string list;
    // Joins each group's symbols with commas into one query.
    for (const auto& s : symbols) list += (list.empty() ? "" : ",") + s;
    const json snaps = getOk(server, "/stocks/snapshots/alpaca?symbols=" + list);
    for (const auto& s : symbols) {
      ASSERT_TRUE(snaps.contains(s)) << s;
      // Each snapshot needs a positive last price and a three-letter currency code.
      EXPECT_GT(snaps[s]["latestTrade"]["p"].get<double>(), 0) << s;
      EXPECT_EQ(snaps[s]["currency"].get<std::string>().size(), 3u) << s;
    }
  }
}

// The clock is moved three times in this test: into the pre-market, mid-session, and late in the
// session.
TEST(HttpDashboardTest, MoverListsKeepTheirRules) {
  TestServer server;
  // 07:00 in New York: the pre-market runs.
  setClock(server, "2030-01-09T12:00:00Z");
  for (const char* direction : {"up", "down"}) {
    const json pre = getOk(server, std::string("/movers/premarket?limit=100&minPctChange=0&direction=") + direction);
    EXPECT_TRUE(pre["window"]["available_now"].get<bool>());
    EXPECT_FALSE(pre["window"]["unsupported_exchange"].get<bool>());
    ASSERT_FALSE(pre["movers"].empty()) << direction;
    // For "up" rows must be at or above zero and non-increasing, starting from 1e9; for "down" at
    // or below zero and non-decreasing from -1e9, so the biggest move always comes first.
    double previous = std::string(direction) == "up" ? 1e9 : -1e9;
    for (const auto& r : pre["movers"]) {
      EXPECT_EQ(r["session"], "pre");
      const double pct = r["percent_change"];
      const bool up = std::string(direction) == "up";
      EXPECT_TRUE(up ? pct >= 0 && pct <= previous : pct <= 0 && pct >= previous) << r;
      previous = pct;
    }
  }
  // The pre-market window is reported as unsupported for the MC exchange, with no rows.
  const json madrid = getOk(server, "/movers/premarket?exchange=MC");
  EXPECT_TRUE(madrid["window"]["unsupported_exchange"].get<bool>());
  EXPECT_TRUE(madrid["movers"].empty());

  // Mid-session the pre-market window is shut.
  setClock(server, kSessionRunning);
  // minPctChange=0 would admit any row, so the empty list comes from the shut window alone.
  const json shut = getOk(server, "/movers/premarket?minPctChange=0");
  EXPECT_FALSE(shut["window"]["available_now"].get<bool>());
  EXPECT_TRUE(shut["movers"].empty());

  for (const char* type : {"highs", "lows"}) {
    const json ext = getOk(server, std::string("/movers/52w-extremes?limit=100&type=") + type);
    // The lookback is a year, 365 days.
    EXPECT_EQ(ext["lookback_days"], 365);
    for (const auto& r : ext["movers"]) {
      // Each row lies within 3% of its extreme: at or below the high for highs, at or above the
      // low for lows.
      const double d = r["distance_pct"];
      EXPECT_LE(std::abs(d), 3.0);
      EXPECT_TRUE(std::string(type) == "highs" ? d <= 0 : d >= 0) << r;
    }
  }
  // Late in the session volume piles up; every row clears the multiplier.
  setClock(server, "2030-01-09T20:30:00Z");
  // With a multiplier of 1, every row's volume ratio must be at least 1.
  const json vol = getOk(server, "/movers/unusual-volume?limit=100&multiplier=1");
  for (const auto& r : vol["movers"]) EXPECT_GE(r["vol_ratio"].get<double>(), 1.0);
  // The exchange is given in lower case and still accepted, and every returned row reports "MC".
  const json madridMovers = getOk(server, "/movers/stocks?exchange=mc&top=50");
  EXPECT_FALSE(madridMovers["gainers"].empty() && madridMovers["losers"].empty());
  for (const char* side : {"gainers", "losers"})
    for (const auto& r : madridMovers[side]) EXPECT_EQ(r["exchange"], "MC");
  // The speculative tier must leave Bitcoin out on both sides.
  const json speculative = getOk(server, "/movers/crypto?tier=speculative&top=50");
  for (const char* side : {"gainers", "losers"})
    for (const auto& r : speculative[side]) EXPECT_NE(r["symbol"], "BTC-USD");
}

TEST(HttpDashboardTest, MarketHoursHandleSessionsAcrossMidnightHolidaysAndWeekends) {
  TestServer server;
  // Searches every region's exchanges for the code; returning nullptr gives a null JSON value when
  // nothing matches, which the is_object check catches.
  const auto exchange = [&](const json& regions, const std::string& code) -> json {
    for (const auto& r : regions["regions"])
      for (const auto& e : r["exchanges"])
        if (e["code"] == code) return e;
    return nullptr;
  };
  // Same lookup one level up, on the regions themselves.
  const auto region = [&](const json& regions, const std::string& code) -> json {
    for (const auto& r : regions["regions"])
      if (r["code"] == code) return r;
    return nullptr;
  };

  // Monday 02:00 UTC: Sydney's session opened at 23:00 UTC on Sunday and runs past midnight.
  setClock(server, "2030-01-07T02:00:00Z");
  json regions = getOk(server, "/market-calendar/regions");
  std::vector<std::string> codes;
  for (const auto& r : regions["regions"]) codes.push_back(r["code"]);
  EXPECT_EQ(codes, (std::vector<std::string>{"US", "EU", "AS", "LA"}));
  const json asx = exchange(regions, "AU");
  ASSERT_TRUE(asx.is_object());
  // 23 * 60 = 1380 and 5 * 60 = 300 minutes: a close smaller than the open marks a session that
  // crosses midnight, and 02:00 UTC is minute 120, after midnight and before the 300 close, so the
  // status is open.
  EXPECT_EQ(asx["openUtcMinutes"], 23 * 60);
  EXPECT_EQ(asx["closeUtcMinutes"], 5 * 60);
  EXPECT_EQ(asx["status"], "open");
  EXPECT_EQ(asx["timezone"], "Australia/Sydney");
  // A normal trading day has a null todayHoliday, not an empty object.
  EXPECT_TRUE(asx["todayHoliday"].is_null());

  // New Year's Day: New York is shut for the holiday, with its name.
  setClock(server, "2030-01-01T15:00:00Z");
  regions = getOk(server, "/market-calendar/regions");
  const json us = region(regions, "US");
  EXPECT_EQ(us["status"], "closed");
  ASSERT_TRUE(us["todayHoliday"].is_object());
  EXPECT_FALSE(us["todayHoliday"]["name"].get<std::string>().empty());
  // On a holiday the normal hours are still reported: 14 * 60 + 30 = 870 (14:30 UTC) to 21 * 60 =
  // 1260 (21:00 UTC).
  EXPECT_EQ(us["openUtcMinutes"], 14 * 60 + 30);
  EXPECT_EQ(us["closeUtcMinutes"], 21 * 60);

  // Saturday: closed, no holiday, next open on Monday.
  setClock(server, "2030-01-05T15:00:00Z");
  regions = getOk(server, "/market-calendar/regions");
  EXPECT_EQ(region(regions, "US")["status"], "closed");
  EXPECT_TRUE(region(regions, "US")["todayHoliday"].is_null());
  // nextOpen is an ISO timestamp with milliseconds, at Monday's 14:30 UTC open.
  EXPECT_EQ(region(regions, "US")["nextOpen"], "2030-01-07T14:30:00.000Z");
}

TEST(HttpDashboardTest, CryptoSentimentSumsTheCryptoMap) {
  TestServer server;
  setClock(server, kSessionRunning);
  const json s = getOk(server, "/dashboard/crypto-sentiment");
  // The index must be an integer from 0 to 100 with a string label.
  const int value = s["fearGreedIndex"]["value"];
  EXPECT_GE(value, 0);
  EXPECT_LE(value, 100);
  EXPECT_TRUE(s["fearGreedIndex"]["valueClassification"].is_string());
  // Totals are summed over the tiles the crypto heatmap returns at limit 250.
  double total = 0, btc = 0;
  const json coins = getOk(server, "/heatmap/crypto?limit=250");
  for (const auto& t : coins["tiles"]) {
    total += t["marketCap"].get<double>();
    if (t["symbol"] == "BTC-USD") btc = t["marketCap"];
  }
  // The total market cap must equal the tile sum within 1.0.
  EXPECT_NEAR(s["totalMarketCap"].get<double>(), total, 1.0);
  // Dominance is 100 times Bitcoin's cap over the total, in percent: 1.2e12 of 2.4e12 gives 50.
  EXPECT_NEAR(s["btcDominance"].get<double>(), 100 * btc / total, 0.01);
}

TEST(HttpDashboardTest, StatusGroupsProbeTheNewRoutes) {
  TestServer server;
  // The dashboard group is listed twice, so each of its two paths is looked up on its own.
  for (const auto& [group, path] : std::vector<std::pair<std::string, std::string>>{
           {"dashboard", "/dashboard/market-overview"},
           {"dashboard", "/heatmap/sector"},
           {"movers", "/movers/premarket"},
           {"movers", "/movers/forex"},
           {"macro", "/macro/dashboard"},
           {"markets", "/market-calendar/regions"}}) {
    // The path must appear among the group's services and its probe must report ok; a path
    // appearing twice is checked each time.
    const json body = getOk(server, "/status/" + group);
    bool found = false;
    for (const auto& s : body["services"])
      if (s["path"] == path) {
        found = true;
        EXPECT_TRUE(s["ok"].get<bool>()) << path;
      }
    EXPECT_TRUE(found) << group << " " << path;
  }
}

}  // namespace
}  // namespace vask

namespace vask {
namespace {

// The fault hook can answer a data route with any payload, so clients can be tried on malformed
// and hostile data.
TEST(HttpFaultBodyTest, AStatusFaultSendsItsBodyAsGiven) {
  testing::TestServer server;
  struct Case {
    json body;
    std::string expected;
  } cases[] = {
      {"{\"indices\": [1, 2", "{\"indices\": [1, 2"},  // malformed JSON, sent verbatim
      {json{{"asOf", "<img src=x onerror=alert(1)>"}, {"tiles", 7}},
       json{{"asOf", "<img src=x onerror=alert(1)>"}, {"tiles", 7}}.dump()},
      {json::array(), "[]"},
  };
  // The fault is armed for one use only with times=1; the hook answers 201 when a fault is
  // created.
  for (const auto& c : cases) {
    // A JSON string body is sent as its raw contents, not quoted, so malformed JSON reaches the
    // client as written; an object or array goes out as its compact dump.
    ASSERT_EQ(server.post("/__test/faults", {{"path", "/heatmap/sector"}, {"status", 200}, {"body", c.body}, {"times", 1}})
                  .status,
              201);
    const testing::Reply r = server.get("/heatmap/sector?market=sp500");
    EXPECT_EQ(r.status, 200);
    // The whole body is compared byte for byte, so the server must not re-encode, escape or wrap
    // the payload.
    EXPECT_EQ(r.body, c.expected);
    // The next request is served normally again, naming the market it was asked for.
    EXPECT_EQ(server.get("/heatmap/sector?market=sp500").parsed()["market"], "sp500") << "used once";
  }
  // A fault with a body but no status is refused with 400.
  const testing::Reply r = server.post("/__test/faults", {{"path", "/heatmap/sector"}, {"body", "x"}});
  EXPECT_EQ(r.status, 400) << "a body without a status has nothing to answer with";
}

}  // namespace
}  // namespace vask
