/*
 * Checks the standard asset universe. It checks coverage by counting assets per class. It checks
 * that configured default tickers and symbols used elsewhere resolve to exactly themselves, and
 * that find accepts other spellings and rejects unknown ones. It also checks that each alias leads
 * back to its own asset and that each record carries the fields its class requires. Every test
 * reads the universe through the reference returned by Universe::standard(), and none writes to
 * it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "market_config.h"
#include "universe.h"

namespace vask::market {
namespace {

const Universe& universe() { return Universe::standard(); }

// Tallies assets per class; a class with no assets gets no key, so counts.at in the caller throws
// rather than yielding zero, and gtest reports that as a failure.
std::map<AssetClass, int> countByClass() {
  std::map<AssetClass, int> counts;
  for (const Asset& a : universe().assets()) ++counts[a.assetClass];
  return counts;
}

TEST(Universe, CoversEveryAssetClass) {
  const auto counts = countByClass();
  int usEquities = 0;
  // The comparison's bool adds as 0 or 1, so only equities whose region is the United States are
  // counted.
  for (const Asset& a : universe().assets()) usEquities += a.assetClass == AssetClass::Equity && a.region == Region::UnitedStates;
  EXPECT_GE(usEquities, 68);  // the eight defaults and some sixty more
  EXPECT_GE(counts.at(AssetClass::Etf), 10);
  EXPECT_GE(counts.at(AssetClass::Index), 12);
  EXPECT_GE(counts.at(AssetClass::Crypto), 20);
  EXPECT_GE(counts.at(AssetClass::Forex), 15);
  EXPECT_GE(counts.at(AssetClass::Commodity), 10);
}

TEST(Universe, EveryConfiguredAndWellKnownSymbolResolves) {
  for (Region r : {Region::UnitedStates, Region::Europe, Region::Asia, Region::LatinAmerica}) {
    // Each region's default ticker must resolve to exactly that symbol and be typed as a stock, so
    // no default can name an ETF, index or other class.
    for (std::string_view symbol : defaultTickers(r)) {
      const Asset* a = universe().find(symbol);
      ASSERT_NE(a, nullptr) << symbol;
      EXPECT_EQ(a->symbol, symbol);
      EXPECT_EQ(a->type(), AssetType::Stock);
    }
  }
  // The symbols assistant answers and the command palette normalise names to.
  for (const char* symbol : {"^GSPC", "^NDX", "^IXIC", "QQQ", "^DJI", "^VIX", "^IBEX", "^GDAXI", "^FCHI", "^FTSE",
                             "^BVSP", "^MXX", "^MERV", "AAPL", "MSFT", "GOOGL", "AMZN", "NVDA", "TSLA", "META",
                             "NFLX", "DIS", "WMT", "JPM", "V", "MA", "INTC", "AMD", "ORCL", "CRM", "PEP", "KO",
                             "XOM", "CVX", "BTC-USD", "ETH-USD", "GC=F", "SI=F", "CL=F", "BZ=F", "NG=F",
                             // dashboard cards and lists
                             "SPY", "DIA", "IWM", "VIXY", "EFA", "EWG", "EWJ", "FXI", "^TNX", "DX-Y.NYB", "^VIX3M",
                             "ITX.MC", "SAN.MC", "TEF.MC", "AIR.PA", "OR.PA", "SIE.XETRA", "ALV.XETRA", "AZN.LSE",
                             "ROG.SW", "2330.TW", "VALE3.SA", "HG=F", "PL=F", "PA=F", "ZW=F", "ZC=F", "ZS=F",
                             "KC=F", "CC=F", "SB=F", "CT=F", "LE=F", "HE=F"}) {
    // Only resolution and the exact symbol are checked for these; their asset class is not.
    const Asset* a = universe().find(symbol);
    ASSERT_NE(a, nullptr) << symbol;
    EXPECT_EQ(a->symbol, symbol);
  }
}

// One lookup input and the canonical symbol find should return for it.
struct AliasCase {
  const char* input;
  const char* symbol;  // nullptr: unknown
};

TEST(Universe, FindAcceptsOtherSpellings) {
  const AliasCase cases[] = {
      {"aapl", "AAPL"},          {"  MSFT ", "MSFT"},       {"AAPL.US", "AAPL"},      {"BRK-B", "BRK.B"},
      {"btc", "BTC-USD"},        {"BTCUSDT", "BTC-USD"},    {"ETH/USD", "ETH-USD"},   {"X:SOLUSD", "SOL-USD"},
      {"EUR/USD", "EURUSD"},     {"EURUSD=X", "EURUSD"},    {"C:GBPUSD", "GBPUSD"},   {"usd_jpy", "USDJPY"},
      {"SAP.DE", "SAP.XETRA"},   {"SHEL.L", "SHEL.LSE"},    {"005930.KS", "005930.KO"}, {"BHP.AX", "BHP.AU"},
      {"GC", "GC=F"},            {"gold", "GC=F"},          {"Petroleo", "CL=F"},     {"gas natural", "NG=F"},
      {"SPX", "^GSPC"},          {"GSPC", "^GSPC"},         {"DXY", "DX-Y.NYB"},      {"nasdaq", "^IXIC"},
      {"APPLE", "AAPL"},         {"Coca-Cola", "KO"},       {"bitcoin", "BTC-USD"},   {"T", "T"},
      {"ZZZZ", nullptr},         {"", nullptr},             {"   ", nullptr},         {"AAPL.XX", nullptr},
  };
  for (const auto& c : cases) {
    const Asset* a = universe().find(c.input);
    // A null symbol means find must return nullptr: unknown names, the empty string, all-blank
    // input and an unrecognised suffix such as .XX.
    if (c.symbol == nullptr) {
      EXPECT_EQ(a, nullptr) << c.input;
    } else {
      // ASSERT ends the test on a miss, so the following line never dereferences a null pointer.
      ASSERT_NE(a, nullptr) << c.input;
      EXPECT_EQ(a->symbol, c.symbol) << c.input;
    }
  }
}

TEST(Universe, EveryAliasBelongsToOneAsset) {
  for (const Asset& a : universe().assets()) {
    // Pointer equality, not just symbol equality: if two records shared a symbol, find would
    // return only one of them and the other would fail here.
    EXPECT_EQ(universe().find(a.symbol), &a) << a.symbol;
    for (const std::string& alias : a.aliases) {
      // An alias claimed by two assets resolves to only one owner, so the other asset's iteration
      // fails on the symbol check.
      const Asset* owner = universe().find(alias);
      ASSERT_NE(owner, nullptr) << alias;
      EXPECT_EQ(owner->symbol, a.symbol) << "alias " << alias << " of " << a.symbol;
    }
  }
}

TEST(Universe, RecordsAreComplete) {
  const std::set<std::string> sectors{"Technology", "Financial Services", "Healthcare", "Consumer Cyclical",
                                      "Consumer Defensive", "Energy", "Industrials", "Basic Materials",
                                      "Real Estate", "Communication Services", "Utilities"};
  for (const Asset& a : universe().assets()) {
    // Labels every failure in this iteration with the asset's symbol.
    SCOPED_TRACE(a.symbol);
    EXPECT_FALSE(a.name.empty());
    EXPECT_FALSE(a.shortName.empty());
    EXPECT_FALSE(a.exchange.empty());
    ASSERT_NE(a.venue, nullptr);
    EXPECT_GT(a.basePrice, 0);
    EXPECT_GT(a.annualVolatility, 0);
    EXPECT_GE(a.priceDecimals, 0);
    EXPECT_LE(a.priceDecimals, 10);
    // Indexes carry no currency; every other class needs a three-letter code.
    if (a.assetClass == AssetClass::Index) {
      EXPECT_TRUE(a.currency.empty());
    } else {
      EXPECT_EQ(a.currency.size(), 3u);
    }
    if (a.assetClass == AssetClass::Equity) {
      EXPECT_TRUE(sectors.contains(a.sector)) << a.sector;
      EXPECT_FALSE(a.industry.empty());
      EXPECT_GT(a.sharesOutstanding, 0);
      EXPECT_GT(a.averageVolume, 0);
    }
    if (a.assetClass == AssetClass::Forex) {
      // A forex symbol is its two codes joined, e.g. base EUR and quote USD give EURUSD.
      EXPECT_EQ(a.symbol, a.baseCurrency + a.quoteCurrency);
      EXPECT_GT(a.spreadPips, 0);
    }
    // The squared factor weights must sum to at most one, allowing 1e-9 for rounding; weights 0.6
    // and 0.8 give 0.36 + 0.64 = 1.0, exactly the limit.
    double shared = 0;
    for (const auto& f : a.factors) shared += f.weight * f.weight;
    EXPECT_LE(shared, 1.0 + 1e-9);
  }
}

TEST(Universe, HoldsTheIbexHeatmapConstituents) {
  int madrid = 0;
  // The bool sum counts only equities with exchange code MC; other classes listed there are left
  // out.
  for (const Asset& a : universe().assets()) madrid += a.exchange == "MC" && a.assetClass == AssetClass::Equity;
  EXPECT_GE(madrid, 15);
}

}  // namespace
}  // namespace vask::market
