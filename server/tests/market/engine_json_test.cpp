// The response bodies the server hands out unchanged.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "market_config.h"
#include "market_engine.h"
#include "movers.h"
#include "test_clock.h"

namespace vask::market {
namespace {

using testing::utcMillis;

// Each test gets a fresh engine seeded 42 whose clock lambda reads clock_ through `this`.
// Assigning clock_ inside a test therefore moves the time the engine sees on its next call. clock_
// is declared before engine_, so it is initialised first.
class EngineJson : public ::testing::Test {
 protected:
  std::int64_t clock_ = utcMillis(2025, 6, 18, 15, 42, 17);
  MarketEngine engine_{42, [this] { return clock_; }};
};

// An unknown or empty symbol yields an empty optional rather than a JSON body.
TEST_F(EngineJson, QuoteOfAnUnknownSymbolIsEmpty) {
  EXPECT_FALSE(engine_.quote("NOPE").has_value());
  EXPECT_FALSE(engine_.quote("").has_value());
}

// Lower-case and slash-separated forms resolve to the canonical symbol. The body for "aapl" must
// equal the "AAPL" body in every field, not just the symbol.
TEST_F(EngineJson, QuoteResolvesAliasesToTheCanonicalSymbol) {
  EXPECT_EQ((*engine_.quote("btc"))["symbol"], "BTC-USD");
  EXPECT_EQ((*engine_.quote("EUR/USD"))["symbol"], "EURUSD");
  EXPECT_EQ(*engine_.quote("aapl"), *engine_.quote("AAPL"));
}

// Keys a given symbol's body must carry or must lack, in addition to the common set.
struct ShapeCase {
  const char* symbol;
  const char* type;
  std::vector<const char*> present;
  std::vector<const char*> absent;
};

// The absent lists catch fields leaking across asset types. For example, the index ^GSPC is typed
// STOCK but carries quoteUnit and no currency or marketCap, while EURUSD carries bid/ask/mid and
// no marketCap.
TEST_F(EngineJson, QuoteFieldsByAssetType) {
  const std::vector<const char*> common{"symbol", "name", "type", "price", "change", "changePercent", "previousClose",
                                        "open", "high", "low", "dayHigh", "dayLow", "volume", "exchange",
                                        "marketState", "timestamp", "priceContext", "week52High", "week52Low"};
  const ShapeCase cases[] = {
      {"AAPL", "STOCK", {"marketCap", "sector", "industry", "currency", "avgVolume"}, {"mid", "quoteUnit"}},
      {"^GSPC", "STOCK", {"quoteUnit"}, {"currency", "marketCap"}},
      {"BTC-USD", "CRYPTO", {"todaysChange", "todaysChangePerc", "dailyBar", "prevDailyBar", "marketCap", "circulatingSupply"}, {"sector"}},
      {"EURUSD", "FOREX", {"mid", "bid", "ask", "base_currency", "quote_currency", "spreadPips"}, {"marketCap"}},
      {"GC=F", "COMMODITY", {"quoteUnit", "category", "currency"}, {"marketCap", "mid"}},
  };
  for (const auto& c : cases) {
    const nlohmann::json q = *engine_.quote(c.symbol);
    EXPECT_EQ(q["type"], c.type) << c.symbol;
    for (const char* key : common) EXPECT_TRUE(q.contains(key)) << c.symbol << " lacks " << key;
    for (const char* key : c.present) EXPECT_TRUE(q.contains(key)) << c.symbol << " lacks " << key;
    for (const char* key : c.absent) EXPECT_FALSE(q.contains(key)) << c.symbol << " has " << key;
  }
}

TEST_F(EngineJson, PriceContextIsOneTheClientAccepts) {
  // Matches UTC timestamps with millisecond precision and a trailing Z, for example
  // 2025-06-18T15:42:17.000Z.
  const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  for (const char* s : {"AAPL", "EURUSD", "BTC-USD", "^VIX"}) {
    const nlohmann::json q = *engine_.quote(s);
    const auto& ctx = q["priceContext"];
    const std::string kind = ctx["priceKind"];
    const std::string observed = ctx["observation"]["kind"];
    // Only two pairings are accepted: a last-trade price observed from a trade, or a midpoint
    // observed from a quote.
    EXPECT_TRUE((kind == "lastTrade" && observed == "trade") || (kind == "midpoint" && observed == "quote")) << s;
    EXPECT_EQ(ctx["changeReference"], "previousClose");
    EXPECT_TRUE(std::regex_match(ctx["observation"]["time"].get<std::string>(), iso)) << s;
    EXPECT_TRUE(std::regex_match(q["timestamp"].get<std::string>(), iso)) << s;
    // Of these four symbols only EURUSD carries a mid field.
    EXPECT_EQ(q.contains("mid"), std::string(s) == "EURUSD") << s;
  }
}

// Runs over every asset. change is rounded to the asset's price decimals, so it may differ from
// price − previousClose by half a unit in the last place. With priceDecimals 2 the tolerance is
// 0.51 / 100 = 0.0051. changePercent is checked against the exact ratio within 1e-4.
TEST_F(EngineJson, ChangeIsMeasuredFromThePreviousClose) {
  for (const Asset& a : engine_.assets()) {
    const nlohmann::json q = *engine_.quote(a.symbol);
    const double price = q["price"], previous = q["previousClose"], change = q["change"];
    const double scale = std::pow(10.0, a.priceDecimals);
    EXPECT_NEAR(change, price - previous, 0.51 / scale) << a.symbol;
    EXPECT_NEAR(q["changePercent"].get<double>(), 100 * (price / previous - 1), 1e-4) << a.symbol;
    EXPECT_GT(price, 0) << a.symbol;
  }
}

struct StateCase {
  std::int64_t t;
  const char* state;
};

// The times are UTC and New York is on daylight time here (UTC−4): 14:00 UTC is 10:00 in the
// regular session, and 2025-06-19 is a holiday weekday. isOpen is true only in REGULAR, and each
// extended-hours price appears only in its own state.
TEST_F(EngineJson, MarketStateFollowsTheUsSessions) {
  const StateCase cases[] = {
      {utcMillis(2025, 6, 14, 15, 0), "CLOSED"},   // Saturday
      {utcMillis(2025, 6, 16, 12, 0), "PRE"},      // 08:00 New York
      {utcMillis(2025, 6, 16, 14, 0), "REGULAR"},
      {utcMillis(2025, 6, 16, 21, 0), "POST"},     // 17:00 New York
      {utcMillis(2025, 6, 17, 1, 0), "CLOSED"},    // 21:00 New York
      {utcMillis(2025, 6, 19, 15, 0), "CLOSED"},   // Juneteenth
  };
  for (const auto& c : cases) {
    // The fixture's clock lambda reads this value, so the quote below is taken at the case's
    // instant.
    clock_ = c.t;
    const nlohmann::json q = *engine_.quote("AAPL");
    EXPECT_EQ(q["marketState"], c.state) << isoTimestamp(c.t);
    EXPECT_EQ(q["isOpen"], std::string(c.state) == "REGULAR");
    EXPECT_EQ(q.contains("preMarketPrice"), std::string(c.state) == "PRE");
    EXPECT_EQ(q.contains("postMarketPrice"), std::string(c.state) == "POST");
  }
}

TEST_F(EngineJson, MarketConfigListsRegionsAndRegionalStocks) {
  const nlohmann::json config = engine_.marketConfig();
  // Both the region order and each region's default tickers are compared as exact ordered arrays.
  EXPECT_EQ(config["markets"], nlohmann::json({"US", "EU", "ASIA", "LATAM"}));
  EXPECT_EQ(config["defaultTickers"]["US"],
            nlohmann::json({"AAPL", "MSFT", "NVDA", "TSLA", "AMZN", "GOOGL", "META", "NFLX"}));
  EXPECT_EQ(config["defaultTickers"]["EU"],
            nlohmann::json({"SAP.XETRA", "ASML.AS", "MC.PA", "SHEL.LSE", "IBE.MC", "NESN.SW"}));
  EXPECT_EQ(config["defaultTickers"]["ASIA"], nlohmann::json({"0700.HK", "9988.HK", "005930.KO", "BHP.AU"}));
  EXPECT_EQ(config["defaultTickers"]["LATAM"], nlohmann::json({"PETR4.SA", "VALE", "WALMEX.MX"}));

  // US is not checked here. For each other region, the regional list must have no duplicate
  // symbols and non-empty names, and every symbol must resolve in the engine. Every default ticker
  // must also appear in its region's list.
  for (const char* region : {"EU", "ASIA", "LATAM"}) {
    const auto& list = config["regionalStocks"][region];
    std::set<std::string> listed;
    for (const auto& entry : list) {
      const std::string symbol = entry["symbol"];
      EXPECT_TRUE(listed.insert(symbol).second) << symbol << " twice";
      EXPECT_FALSE(entry["name"].get<std::string>().empty());
      EXPECT_FALSE(entry["shortName"].get<std::string>().empty());
      EXPECT_NE(engine_.find(symbol), nullptr) << symbol;
    }
    for (const auto& ticker : config["defaultTickers"][region]) EXPECT_TRUE(listed.contains(ticker)) << ticker;
  }
  EXPECT_EQ(config["regionalStocks"]["ASIA"][0]["shortName"], "Tencent");

  std::set<std::string> exchangeCodes;
  // insert(...).second is false on a duplicate, so exchange codes must be unique, and each listed
  // code must be present.
  for (const auto& e : config["exchanges"]) EXPECT_TRUE(exchangeCodes.insert(e["code"]).second);
  for (const char* code : {"US", "XETRA", "MC", "LSE", "PA", "SW", "AS", "HK", "KO", "MX", "SA", "BA"}) {
    EXPECT_TRUE(exchangeCodes.contains(code)) << code;
  }
  for (const auto& c : config["currencies"]) EXPECT_TRUE(std::regex_match(c["code"].get<std::string>(), std::regex("[A-Z]{3}")));
  EXPECT_EQ(config["realTimeSources"].size(), 4u);
}

TEST_F(EngineJson, SearchBodyCarriesAssetRefs) {
  // A limit of 100 comes back capped at 50 results, a limit of 0 falls back to 10, and an empty
  // query returns nothing.
  const nlohmann::json body = engine_.searchAssets("a", 100);
  ASSERT_TRUE(body["results"].is_array());
  EXPECT_EQ(body["results"].size(), 50u);  // capped
  EXPECT_EQ(engine_.searchAssets("a", 0)["results"].size(), 10u);
  EXPECT_TRUE(engine_.searchAssets("", 10)["results"].empty());
  const std::set<std::string> types{"STOCK", "CRYPTO", "FOREX", "COMMODITY"};
  for (const auto& r : body["results"]) {
    EXPECT_TRUE(types.contains(r["type"])) << r.dump();
    EXPECT_TRUE(r.contains("symbol") && r.contains("name") && r.contains("exchange")) << r.dump();
  }
  const nlohmann::json eur = engine_.searchAssets("eur", 10, AssetType::Forex)["results"];
  ASSERT_FALSE(eur.empty());
  for (const auto& r : eur) EXPECT_EQ(r["type"], "FOREX");
  // For the forex search, the first result's currency field equals its quoteCurrency.
  EXPECT_EQ(eur[0]["currency"], eur[0]["quoteCurrency"]);
}

TEST(Movers, RankingExcludesUnchangedAndBreaksTiesBySymbol) {
  const Universe& u = Universe::standard();
  // Builds a Quote carrying only the asset and changePercent, so the ranking functions see nothing
  // but these two fields.
  auto quote = [&](const char* symbol, double pct) {
    Quote q;
    q.asset = u.find(symbol);
    q.changePercent = pct;
    return q;
  };
  const std::vector<Quote> quotes{quote("MSFT", 1.5), quote("AAPL", 1.5), quote("KO", 0.0), quote("XOM", -2.0),
                                  quote("CVX", -0.5), quote("NVDA", 3.0)};
  // With 2 slots: gainers are NVDA (3.0) and then the MSFT/AAPL tie at 1.5, broken by symbol so
  // AAPL wins. KO at 0.0 ranks in neither list. Losers are XOM (−2.0), then CVX (−0.5).
  const Movers m = topMovers(quotes, 2);
  ASSERT_EQ(m.gainers.size(), 2u);
  EXPECT_EQ(m.gainers[0].asset->symbol, "NVDA");
  EXPECT_EQ(m.gainers[1].asset->symbol, "AAPL");
  ASSERT_EQ(m.losers.size(), 2u);
  EXPECT_EQ(m.losers[0].asset->symbol, "XOM");
  EXPECT_EQ(m.losers[1].asset->symbol, "CVX");

  const Breadth b = breadthOf(quotes);
  EXPECT_EQ(b.advancers, 3);
  EXPECT_EQ(b.decliners, 2);
  EXPECT_EQ(b.unchanged, 1);
  // The sum 1.5 + 1.5 + 0 − 2.0 − 0.5 + 3.0 = 3.5 is spread over all six quotes, including the
  // unchanged one.
  EXPECT_NEAR(b.averageChangePercent, 3.5 / 6, 1e-12);

  const auto sectors = sectorChanges(quotes);
  ASSERT_EQ(sectors.size(), 3u);  // Consumer Defensive, Energy, Technology
  EXPECT_EQ(sectors[1].sector, "Energy");
  // Energy is XOM and CVX: (−2.0 + −0.5) / 2 = −1.25. It sits at index 1 between Consumer
  // Defensive and Technology.
  EXPECT_NEAR(sectors[1].averageChangePercent, -1.25, 1e-12);
  EXPECT_EQ(sectors[1].members, 2);
}

}  // namespace
}  // namespace vask::market
