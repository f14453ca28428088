/*
 * Builds the table of every simulated asset and resolves typed symbols against it. standardAssets
 * joins the four builder tables in a fixed order and attaches everyday names as aliases. The
 * Universe constructor then indexes every upper-cased symbol first and every alias second. find
 * tries a symbol, then an alias, then the same key without a ".US" suffix.
 */
#include "universe.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "text.h"
#include "universe_builders.h"

namespace vask::market {
namespace {

// Everyday names people type for the most-followed assets.
constexpr std::pair<std::string_view, std::string_view> kWellKnownNames[] = {
    {"APPLE", "AAPL"},       {"MICROSOFT", "MSFT"},  {"GOOGLE", "GOOGL"},     {"ALPHABET", "GOOGL"},
    {"AMAZON", "AMZN"},      {"NVIDIA", "NVDA"},     {"TESLA", "TSLA"},       {"FACEBOOK", "META"},
    {"NETFLIX", "NFLX"},     {"DISNEY", "DIS"},      {"WALMART", "WMT"},      {"JPMORGAN", "JPM"},
    {"VISA", "V"},           {"MASTERCARD", "MA"},   {"INTEL", "INTC"},       {"ORACLE", "ORCL"},
    {"SALESFORCE", "CRM"},   {"PEPSI", "PEP"},       {"COCA COLA", "KO"},     {"COCA-COLA", "KO"},
    {"EXXON", "XOM"},        {"CHEVRON", "CVX"},     {"BITCOIN", "BTC-USD"},  {"ETHEREUM", "ETH-USD"},
};

std::vector<Asset> standardAssets() {
  std::vector<Asset> all = data::usEquities();
  // Each part is a copy of a returned vector, since initializer_list elements are const, so the
  // moves below move out of that copy; the order of parts fixes every asset's index.
  for (auto part : {data::internationalEquities(), data::fundsAndIndices(), data::cryptoForexCommodities()}) {
    for (Asset& a : part) all.push_back(std::move(a));
  }
  // Every asset whose symbol equals the target exactly gets the name, so GOOGLE and ALPHABET both
  // land on GOOGL; a name whose symbol matches no asset is dropped silently.
  for (const auto& [name, symbol] : kWellKnownNames) {
    for (Asset& a : all) {
      if (a.symbol == symbol) a.aliases.emplace_back(name);
    }
  }
  return all;
}

}  // namespace

const Universe& Universe::standard() {
  static const Universe universe(standardAssets());
  return universe;
}

Universe::Universe(std::vector<Asset> assets) : assets_(std::move(assets)) {
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    // Keys are upper-cased before insertion, so "abc" and "ABC" count as duplicates and throw.
    if (!bySymbol_.emplace(toUpperAscii(assets_[i].symbol), i).second) {
      throw std::logic_error("duplicate symbol " + assets_[i].symbol);
    }
  }
  // The first asset to claim an alias keeps it; aliases never shadow symbols.
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    for (const std::string& alias : assets_[i].aliases) {
      const std::string key = toUpperAscii(alias);
      // bySymbol_ is complete before this pass, so an alias equal to a later asset's symbol is
      // also skipped; if assets 3 and 7 both list the same alias, emplace keeps index 3.
      if (!bySymbol_.contains(key)) byAlias_.emplace(key, i);
    }
  }
}

const Asset* Universe::find(std::string_view symbol) const {
  const std::string key = toUpperAscii(trimAscii(symbol));
  if (key.empty()) return nullptr;
  if (auto it = bySymbol_.find(key); it != bySymbol_.end()) return &assets_[it->second];
  // Aliases are tried only when no symbol matched; failing both, a key ending in ".US" is retried
  // without it, recursively, and size > 3 keeps a bare ".US" from becoming an empty lookup.
  if (auto it = byAlias_.find(key); it != byAlias_.end()) return &assets_[it->second];
  // "AAPL.US" names the US listing explicitly.
  if (key.size() > 3 && key.ends_with(".US")) return find(std::string_view(key).substr(0, key.size() - 3));
  return nullptr;
}

std::size_t Universe::indexOf(const Asset& asset) const {
  // std::less_equal orders any two pointers, which built-in <= does not for unrelated arrays, so
  // an asset from another universe compares as out of range; &assets_[5] gives 5.
  const std::less_equal<const Asset*> notAfter;
  const Asset* first = assets_.data();
  const Asset* last = first + assets_.size() - 1;
  if (assets_.empty() || !notAfter(first, &asset) || !notAfter(&asset, last)) return assets_.size();
  return static_cast<std::size_t>(&asset - first);
}

}  // namespace vask::market
