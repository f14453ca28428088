/*
 * Turns the compact table rows into complete Asset records. Each builder copies its row and fills
 * the fields fixed for its class, such as venue, currency, region and price decimals. It also
 * scales billions and millions to units, attaches factor loadings and adds other data sources'
 * spellings as aliases. Venues are looked up by code through venueNamed, and Universe later
 * indexes the assets and keeps the first claim on each alias.
 */
#include "universe_builders.h"

#include <stdexcept>
#include <string>

namespace vask::market::data {
namespace {

const Venue& venueNamed(std::string_view code) {
  const Venue* v = findVenue(code);
  // An unknown code throws, so a mistyped venue in any table stops the universe from being built.
  if (v == nullptr) throw std::logic_error("unknown venue " + std::string(code));
  return *v;
}

std::string regionFactor(Region region) { return "equity:" + std::string(regionKey(region)); }

// A stock follows its region's market and its sector; the rest is its own.
std::vector<FactorLoading> equityFactors(Region region, std::string_view sector) {
  // The "sector:" name is built from the row's sector text, so a stock with sector "Technology"
  // shares "sector:Technology" with the XLK and QQQ fund loadings only when the spelling matches
  // exactly.
  return {{regionFactor(region), 0.55}, {"sector:" + std::string(sector), 0.40}};
}

// Crypto trades in coin units; the decimals follow the price's magnitude.
int cryptoDecimals(double price) {
  int decimals = 2;
  // Each factor of ten needed to lift the price to 100 adds a decimal, capped at 10: 95000 stays
  // 2, 22 gives 3, 1.0 gives 4, 0.0000135 gives 9. A price of zero or below never reaches 100 and
  // runs to 10.
  for (double p = price; p < 100.0 && decimals < 10; p *= 10.0) ++decimals;
  return decimals;
}

}  // namespace

Asset usStock(const UsStockRow& row) {
  Asset a;
  a.symbol = row.symbol;
  a.name = row.name;
  a.shortName = row.shortName;
  a.assetClass = AssetClass::Equity;
  a.exchange = row.exchange;
  a.venue = &venueNamed("US");
  a.currency = "USD";
  a.region = Region::UnitedStates;
  a.country = "United States";
  a.sector = row.sector;
  a.industry = row.industry;
  a.sharesOutstanding = row.sharesBillions * 1e9;
  a.basePrice = row.price;
  a.annualVolatility = row.volatility;
  a.averageVolume = row.avgVolumeMillions * 1e6;
  a.priceDecimals = 2;
  a.factors = equityFactors(a.region, a.sector);
  // BRK.B is also written BRK-B.
  if (const auto dot = a.symbol.find('.'); dot != std::string::npos) {
    std::string dashed = a.symbol;
    // Only the first dot is replaced: "BRK.B" yields "BRK-B".
    dashed[dot] = '-';
    a.aliases.push_back(dashed);
  }
  return a;
}

Asset listedStock(const ListedStockRow& row) {
  const Venue& venue = venueNamed(row.venue);
  Asset a;
  a.symbol = row.symbol;
  a.name = row.name;
  a.shortName = row.shortName;
  a.assetClass = AssetClass::Equity;
  a.exchange = row.venue;
  a.venue = &venue;
  a.currency = row.currency;
  a.region = venue.region;
  a.country = venue.country;
  a.sector = row.sector;
  a.industry = row.industry;
  a.sharesOutstanding = row.sharesBillions * 1e9;
  a.basePrice = row.price;
  a.annualVolatility = row.volatility;
  a.averageVolume = row.avgVolumeMillions * 1e6;
  a.priceDecimals = row.decimals;
  a.factors = equityFactors(a.region, a.sector);
  // The same listings under the suffixes other data sources use.
  static constexpr std::pair<std::string_view, std::string_view> kSuffixAliases[] = {
      {".XETRA", ".DE"}, {".LSE", ".L"}, {".KO", ".KS"}, {".AU", ".AX"}};
  for (const auto& [ours, theirs] : kSuffixAliases) {
    // "SAP.XETRA" also gets "SAP.DE", "005930.KO" gets "005930.KS"; symbols with other suffixes
    // such as ".PA" gain no alias here.
    if (a.symbol.ends_with(ours)) a.aliases.push_back(a.symbol.substr(0, a.symbol.size() - ours.size()) + std::string(theirs));
  }
  return a;
}

Asset fund(const FundRow& row) {
  Asset a;
  a.symbol = row.symbol;
  a.name = row.name;
  a.shortName = row.shortName;
  a.assetClass = AssetClass::Etf;
  a.exchange = row.exchange;
  a.venue = &venueNamed("US");
  a.currency = "USD";
  a.region = Region::UnitedStates;
  a.country = "United States";
  a.category = row.category;
  a.sharesOutstanding = row.unitsBillions * 1e9;
  a.basePrice = row.price;
  a.annualVolatility = row.volatility;
  a.averageVolume = row.avgVolumeMillions * 1e6;
  a.priceDecimals = 2;
  // Fund loadings are used exactly as listed; unlike stocks, no region or sector loading is added.
  a.factors = row.factors;
  return a;
}

Asset index(const IndexRow& row) {
  const Venue& venue = venueNamed(row.venue);
  Asset a;
  a.symbol = row.symbol;
  a.name = row.name;
  a.shortName = row.shortName;
  a.assetClass = AssetClass::Index;
  a.exchange = row.exchange;
  a.venue = &venue;
  a.region = venue.region;
  a.country = venue.country;
  a.quoteUnit = row.unit;
  a.basePrice = row.level;
  a.annualVolatility = row.volatility;
  a.averageVolume = row.avgVolumeMillions * 1e6;
  a.priceDecimals = row.decimals;
  a.factors = row.factors;
  for (std::string_view alias : row.aliases) a.aliases.emplace_back(alias);
  // "^GSPC" also answers to "GSPC"; symbols without a leading caret gain nothing here.
  if (a.symbol.starts_with('^')) a.aliases.push_back(a.symbol.substr(1));
  return a;
}

Asset crypto(const CryptoRow& row) {
  const std::string base(row.base);
  Asset a;
  a.symbol = base + "-USD";
  a.name = row.name;
  a.shortName = row.name;
  a.assetClass = AssetClass::Crypto;
  a.exchange = "CRYPTO";
  a.venue = &venueNamed("CRYPTO");
  a.currency = "USD";
  a.region = Region::Global;
  a.category = row.category;
  a.sharesOutstanding = row.circulatingSupply;
  a.maxSupply = row.maxSupply;
  a.baseCurrency = base;
  a.quoteCurrency = "USD";
  a.basePrice = row.price;
  a.annualVolatility = row.volatility;
  // Dollar volume is turned into coins: 30 ($bn) at 95000 gives about 315,789 BTC.
  a.averageVolume = row.dailyVolumeUsdBillions * 1e9 / row.price;
  a.priceDecimals = cryptoDecimals(row.price);
  // A loading of 0 leaves factors empty rather than storing a zero entry.
  if (row.marketFactor > 0) a.factors = {{"crypto:market", row.marketFactor}};
  a.aliases = {base, base + "USD", base + "/USD", base + "USDT", base + "-USDT", base + "/USDT", "X:" + base + "USD"};
  return a;
}

Asset forexPair(const ForexRow& row) {
  const std::string base(row.base), quote(row.quote);
  Asset a;
  a.symbol = base + quote;
  a.name = std::string(row.baseName) + " / " + std::string(row.quoteName);
  a.shortName = base + "/" + quote;
  a.assetClass = AssetClass::Forex;
  a.exchange = "FX";
  a.venue = &venueNamed("FX");
  a.currency = quote;
  a.region = Region::Global;
  a.baseCurrency = base;
  a.quoteCurrency = quote;
  // Yen-quoted pairs move in hundredths: USDJPY's pip is 0.01, EURUSD's 0.0001.
  a.pipSize = quote == "JPY" ? 0.01 : 0.0001;
  a.spreadPips = row.spreadPips;
  a.basePrice = row.price;
  a.annualVolatility = row.volatility;
  a.priceDecimals = row.decimals;
  // The loading may be negative; only exactly 0 leaves the pair without an "fx:USD" factor.
  if (row.dollarFactor != 0) a.factors = {{"fx:USD", row.dollarFactor}};
  a.aliases = {base + "/" + quote, base + "-" + quote, base + "_" + quote, base + ":" + quote,
               a.symbol + "=X", "C:" + a.symbol};
  return a;
}

Asset commodity(const CommodityRow& row) {
  Asset a;
  a.symbol = row.symbol;
  a.name = row.name;
  a.shortName = row.shortName;
  a.assetClass = AssetClass::Commodity;
  a.exchange = row.exchange;
  a.venue = &venueNamed("FUTURES");
  a.currency = "USD";
  a.region = Region::UnitedStates;
  a.country = "United States";
  a.category = row.category;
  a.quoteUnit = row.unit;
  a.basePrice = row.price;
  a.annualVolatility = row.volatility;
  a.averageVolume = row.avgVolumeContracts;
  a.priceDecimals = row.decimals;
  a.factors = row.factors;
  // The contract root alone ("GC") names the front month too.
  a.aliases.push_back(a.symbol.substr(0, a.symbol.find('=')));
  // When the symbol has no '=', find returns npos and the root alias equals the whole symbol,
  // which Universe then drops as shadowing a symbol.
  for (std::string_view alias : row.aliases) a.aliases.emplace_back(alias);
  return a;
}

}  // namespace vask::market::data
