// Finds the assets a question names: tickers ("NVDA", "$TSLA", "BRK.B"),
// regional codes ("0700.HK", "7203.T"), index and pair spellings ("^GSPC",
// "EUR/USD") and company or asset names the market universe knows ("apple",
// "Tencent", "bitcoin", "gold", "S&P 500").
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "market/asset_search.h"
#include "market/universe.h"

namespace vask::assistant {

struct SymbolScan {
  std::vector<std::string> symbols;         // canonical symbols in order of first mention
  std::vector<std::string> unknownTickers;  // ticker-like words the universe does not list
};

class SymbolFinder {
public:
  explicit SymbolFinder(const market::Universe& universe);

  SymbolScan scan(std::string_view text) const;

  // A symbol or alias, case-insensitively; nullptr when unknown.
  const market::Asset* resolve(std::string_view symbol) const { return universe_.find(symbol); }
  const market::Universe& universe() const { return universe_; }

private:
  struct NameEntry {
    std::string symbol;
    bool needsCapital = false;  // a common word unless written with a capital ("Meta", "Shell")
  };
  void addName(const std::vector<std::string>& words, const market::Asset& asset);

  const market::Universe& universe_;
  market::AssetSearch search_;
  std::map<std::string, NameEntry, std::less<>> names_;  // folded words joined by one blank
  std::size_t longestName_ = 1;                          // in words
};

// Ticker-shaped words that are never symbols ("CEO", "ETF", "RSI", "USD", "WHY", ...).
bool isStopWord(std::string_view upper);

}  // namespace vask::assistant
