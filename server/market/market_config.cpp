/*
 * Assembles the JSON configuration clients read at start. Fixed per-region ticker lists give the
 * markets and default tickers. The universe supplies each region's full stock list and the set of
 * currencies in use, and every venue is listed as an exchange. defaultTickers is the one public
 * lookup, shared by the config and the regional lists, which put the defaults first.
 */
#include "market_config.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

namespace vask::market {
namespace {

constexpr std::array<std::string_view, 8> kUsTickers{"AAPL", "MSFT", "NVDA", "TSLA", "AMZN", "GOOGL", "META", "NFLX"};
constexpr std::array<std::string_view, 6> kEuTickers{"SAP.XETRA", "ASML.AS", "MC.PA", "SHEL.LSE", "IBE.MC", "NESN.SW"};
constexpr std::array<std::string_view, 4> kAsiaTickers{"0700.HK", "9988.HK", "005930.KO", "BHP.AU"};
constexpr std::array<std::string_view, 3> kLatamTickers{"PETR4.SA", "VALE", "WALMEX.MX"};

// This order sets the order of "markets" and of the keys filled in "defaultTickers".
constexpr std::array kConfiguredRegions{Region::UnitedStates, Region::Europe, Region::Asia, Region::LatinAmerica};

// Built once on first use; only currency codes found here can appear in the "currencies" output.
const std::map<std::string_view, std::string_view>& currencyNames() {
  static const std::map<std::string_view, std::string_view> names{
      {"ARS", "Argentine Peso"},       {"AUD", "Australian Dollar"},      {"BRL", "Brazilian Real"},
      {"CAD", "Canadian Dollar"},      {"CHF", "Swiss Franc"},            {"CNH", "Chinese Yuan (Offshore)"},
      {"EUR", "Euro"},                 {"GBP", "British Pound"},          {"HKD", "Hong Kong Dollar"},
      {"INR", "Indian Rupee"},         {"JPY", "Japanese Yen"},           {"KRW", "South Korean Won"},
      {"MXN", "Mexican Peso"},         {"NZD", "New Zealand Dollar"},     {"TRY", "Turkish Lira"},
      {"TWD", "New Taiwan Dollar"},    {"USD", "US Dollar"},
  };
  return names;
}

nlohmann::json stockRef(const Asset& a) {
  return {{"symbol", a.symbol}, {"name", a.name}, {"shortName", a.shortName}};
}

// The region's default tickers first, then every other stock listed there.
nlohmann::json regionalStocks(const Universe& universe, Region region) {
  nlohmann::json list = nlohmann::json::array();
  // seen is keyed by the resolved asset's symbol, so a default ticker is never listed twice.
  // Defaults the universe does not know are skipped.
  std::set<std::string> seen;
  for (std::string_view symbol : defaultTickers(region)) {
    if (const Asset* a = universe.find(symbol); a != nullptr && seen.insert(a->symbol).second) list.push_back(stockRef(*a));
  }
  // After the defaults, remaining equities of the region follow in universe order.
  for (const Asset& a : universe.assets()) {
    if (a.assetClass == AssetClass::Equity && a.region == region && seen.insert(a.symbol).second) {
      list.push_back(stockRef(a));
    }
  }
  return list;
}

}  // namespace

// The spans view static constexpr arrays, so callers can keep them beyond the call.
std::span<const std::string_view> defaultTickers(Region region) {
  switch (region) {
    case Region::UnitedStates: return kUsTickers;
    case Region::Europe: return kEuTickers;
    case Region::Asia: return kAsiaTickers;
    case Region::LatinAmerica: return kLatamTickers;
    case Region::Global: return {};
  }
  // Reached only for a value outside the listed enumerators, which also gets an empty span.
  return {};
}

nlohmann::json marketConfigJson(const Universe& universe) {
  nlohmann::json config;
  config["markets"] = nlohmann::json::array();
  config["defaultTickers"] = nlohmann::json::object();
  for (Region r : kConfiguredRegions) {
    config["markets"].push_back(regionKey(r));
    auto& tickers = config["defaultTickers"][std::string(regionKey(r))] = nlohmann::json::array();
    for (std::string_view t : defaultTickers(r)) tickers.push_back(t);
  }

  config["regionalStocks"] = nlohmann::json::object();
  // The United States gets default tickers but no "regionalStocks" entry.
  for (Region r : {Region::Europe, Region::Asia, Region::LatinAmerica}) {
    config["regionalStocks"][std::string(regionKey(r))] = regionalStocks(universe, r);
  }

  config["exchanges"] = nlohmann::json::array();
  for (const Venue& v : allVenues()) {
    nlohmann::json e{{"code", v.code},     {"name", v.name},           {"shortLabel", v.shortLabel},
                     {"region", regionKey(v.region)}, {"timezone", v.zone.ianaName}};
    // country is omitted rather than sent empty.
    if (!v.country.empty()) e["country"] = v.country;
    config["exchanges"].push_back(std::move(e));
  }

  // A std::set removes duplicates and sorts, so the currencies come out in alphabetical code
  // order.
  std::set<std::string> codes;
  for (const Asset& a : universe.assets()) {
    // Both the quote currency and the base currency count, so a pair's base currency is listed
    // even if no asset is quoted in it.
    for (const std::string* c : {&a.currency, &a.baseCurrency}) {
      if (c->size() == 3 && currencyNames().contains(*c)) codes.insert(*c);
    }
  }
  config["currencies"] = nlohmann::json::array();
  for (const std::string& code : codes) {
    // at() always finds the code, because only codes already checked against the map entered the
    // set.
    config["currencies"].push_back({{"code", code}, {"name", currencyNames().at(code)}});
  }

  config["realTimeSources"] = nlohmann::json::array();
  for (AssetType t : {AssetType::Stock, AssetType::Crypto, AssetType::Forex, AssetType::Commodity}) {
    // All four asset types report the same simulated, real-time source.
    config["realTimeSources"].push_back({{"assetType", typeName(t)}, {"source", "simulated"}, {"delayStatus", "realTime"}});
  }
  return config;
}

}  // namespace vask::market
