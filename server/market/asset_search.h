// Ranked, case- and accent-insensitive asset search by symbol and name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asset.h"
#include "universe.h"

namespace vask::market {

// Ranking, best first: exact symbol; exact alias ("BTC", "EUR/USD", "GOLD");
// symbol without its market suffix ("SAP" for SAP.XETRA); symbol prefix
// (shorter symbols first); alias prefix; every query word starting a word of
// the short name, then of the full name; the name with punctuation removed
// starting with the query. Equal ranks keep the universe's order, which lists
// the most followed assets first. An empty query finds nothing.
class AssetSearch {
 public:
  // Folds every symbol, alias and name once; the universe must outlive this.
  explicit AssetSearch(const Universe& universe);

  std::vector<const Asset*> find(std::string_view query, std::size_t limit,
                                 std::optional<AssetType> type = std::nullopt) const;

 private:
  struct Entry {
    const Asset* asset;
    std::string symbol;
    std::string baseSymbol;
    std::vector<std::string> aliases;
    std::vector<std::string> shortNameWords;
    std::vector<std::string> allNameWords;
    std::string compactName;
    std::string compactShortName;
  };

  static int score(const Entry& entry, const std::string& query, const std::vector<std::string>& queryWords,
                   const std::string& compactQuery);

  std::vector<Entry> entries_;
};

}  // namespace vask::market
