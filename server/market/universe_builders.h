// Helpers the universe tables use to describe assets compactly. Internal to
// the market library.
#pragma once

#include <string_view>
#include <vector>

#include "asset.h"

namespace vask::market::data {

// Equities listed in the United States ("NASDAQ" or "NYSE").
struct UsStockRow {
  std::string_view symbol, name, shortName, exchange, sector, industry;
  double sharesBillions, price, volatility, avgVolumeMillions;
};

// Equities listed elsewhere; the symbol's suffix names the venue.
struct ListedStockRow {
  std::string_view venue, symbol, name, shortName, currency, sector, industry;
  double sharesBillions, price, volatility, avgVolumeMillions;
  int decimals = 2;
};

Asset usStock(const UsStockRow& row);
Asset listedStock(const ListedStockRow& row);

struct FundRow {
  std::string_view symbol, name, shortName, exchange, category;
  double unitsBillions, price, volatility, avgVolumeMillions;
  std::vector<FactorLoading> factors;
};
Asset fund(const FundRow& row);

struct IndexRow {
  std::string_view symbol, name, shortName, exchange, venue;
  double level, volatility, avgVolumeMillions;
  int decimals;
  std::string_view unit;  // "index points" or "percent"
  std::vector<FactorLoading> factors;
  std::vector<std::string_view> aliases;
};
Asset index(const IndexRow& row);

struct CryptoRow {
  std::string_view base, name, category;
  double price, volatility, circulatingSupply, maxSupply, dailyVolumeUsdBillions, marketFactor;
};
Asset crypto(const CryptoRow& row);

struct ForexRow {
  std::string_view base, quote, baseName, quoteName;
  double price, volatility, spreadPips, dollarFactor;
  int decimals;
};
Asset forexPair(const ForexRow& row);

struct CommodityRow {
  std::string_view symbol, name, shortName, exchange, category, unit;
  double price, volatility, avgVolumeContracts;
  int decimals;
  std::vector<FactorLoading> factors;
  std::vector<std::string_view> aliases;
};
Asset commodity(const CommodityRow& row);

std::vector<Asset> usEquities();
std::vector<Asset> internationalEquities();
std::vector<Asset> fundsAndIndices();
std::vector<Asset> cryptoForexCommodities();

}  // namespace vask::market::data
