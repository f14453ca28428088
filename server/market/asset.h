// The record of one tradable asset in the simulated universe: identity,
// listing, reference data and the parameters of its price model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "region.h"
#include "venue.h"

namespace vask::market {

// The four kinds the client distinguishes ("STOCK", "CRYPTO", "FOREX",
// "COMMODITY"); ETFs and indices are listed as stocks.
enum class AssetType { Stock, Crypto, Forex, Commodity };

enum class AssetClass { Equity, Etf, Index, Crypto, Forex, Commodity };

std::string_view typeName(AssetType type);             // "STOCK", ...
std::optional<AssetType> parseAssetType(std::string_view text);  // case-insensitive
std::string_view className(AssetClass assetClass);     // "equity", "etf", "index", ...
AssetType typeOf(AssetClass assetClass);

// A shared source of co-movement (a region's equity market, a sector, the
// dollar, ...) and how strongly an asset follows it.
struct FactorLoading {
  std::string factor;
  double weight;  // correlation with the factor; the rest of the variance is the asset's own
};

struct Asset {
  std::string symbol;      // canonical, upper case: "AAPL", "SAP.XETRA", "BTC-USD", "EURUSD", "GC=F", "^GSPC"
  std::string name;        // "Apple Inc."
  std::string shortName;   // "Apple"
  AssetClass assetClass = AssetClass::Equity;
  std::string exchange;    // listing code: "NASDAQ", "NYSE", "XETRA", "MC", "COMEX", ...
  const Venue* venue = nullptr;  // trading hours and holidays
  std::string currency;    // ISO code of the quote; empty for indices
  Region region = Region::UnitedStates;
  std::string country;
  std::string sector;      // equities only
  std::string industry;    // equities only
  std::string category;    // ETFs: fund category; commodities: group; crypto: "liquid" or "speculative"
  double sharesOutstanding = 0;  // equities and ETFs: shares; crypto: circulating supply
  double maxSupply = 0;          // crypto; 0 when uncapped
  std::string baseCurrency;      // forex and crypto: the priced unit
  std::string quoteCurrency;     // forex and crypto: the unit of the price
  std::string quoteUnit;         // "USD per troy ounce", "percent", "index points", ...
  double pipSize = 0;            // forex
  double spreadPips = 0;         // forex: typical quoted spread
  std::vector<std::string> aliases;  // other spellings that resolve to this asset

  // Price model.
  double basePrice = 0;          // level the price wanders around
  double annualVolatility = 0;
  double averageVolume = 0;      // typical daily volume in units traded; 0 when not reported
  int priceDecimals = 2;
  std::vector<FactorLoading> factors;

  AssetType type() const { return typeOf(assetClass); }
  bool hasMarketCap() const { return sharesOutstanding > 0; }
};

}  // namespace vask::market
