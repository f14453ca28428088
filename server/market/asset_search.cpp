#include "asset_search.h"

#include <algorithm>

#include "text.h"

namespace vask::market {
namespace {

std::string compact(std::string_view folded) {
  std::string out;
  for (char c : folded) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.push_back(c);
  }
  return out;
}

// "SAP.XETRA" -> "SAP", "GC=F" -> "GC", "BTC-USD" -> "BTC", "^GSPC" -> "GSPC".
std::string_view baseSymbol(std::string_view symbol) {
  if (symbol.starts_with('^')) symbol.remove_prefix(1);
  const auto cut = symbol.find_first_of(".=");
  if (cut != std::string_view::npos && cut > 0) return symbol.substr(0, cut);
  if (symbol.ends_with("-USD")) return symbol.substr(0, symbol.size() - 4);
  return symbol;
}

int prefixScore(int base, std::string_view text, std::string_view query) {
  if (!text.starts_with(query)) return 0;
  return base - static_cast<int>(std::min<std::size_t>(text.size() - query.size(), 50));
}

bool everyWordStartsAWord(const std::vector<std::string>& queryWords, const std::vector<std::string>& nameWords) {
  if (queryWords.empty()) return false;
  return std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string& q) {
    return std::any_of(nameWords.begin(), nameWords.end(), [&](const std::string& w) { return w.starts_with(q); });
  });
}

int score(const Asset& asset, const std::string& query, const std::vector<std::string>& queryWords,
          const std::string& compactQuery) {
  const std::string symbol = toUpperAscii(asset.symbol);
  if (symbol == query) return 1000;
  int best = 0;
  for (const std::string& alias : asset.aliases) {
    const std::string a = toUpperAscii(alias);
    if (a == query) return 900;
    best = std::max(best, prefixScore(600, a, query));
  }
  if (baseSymbol(symbol) == query) return 850;
  best = std::max(best, prefixScore(700, symbol, query));
  if (best > 0) return best;

  const std::string name = foldForSearch(asset.name);
  const std::string shortName = foldForSearch(asset.shortName);
  std::vector<std::string> nameWords = searchWords(name);
  const std::vector<std::string> shortWords = searchWords(shortName);
  if (everyWordStartsAWord(queryWords, shortWords)) return 520;
  nameWords.insert(nameWords.end(), shortWords.begin(), shortWords.end());
  if (everyWordStartsAWord(queryWords, nameWords)) return 500;
  // Punctuation dropped: "cocacola" finds Coca-Cola, "loreal" L'Oréal. Only
  // from the start, or "sap" would find "S.A. Petrobras".
  if (compactQuery.size() >= 2 && (compact(name).starts_with(compactQuery) || compact(shortName).starts_with(compactQuery))) {
    return 450;
  }
  return 0;
}

}  // namespace

std::vector<const Asset*> searchAssets(const Universe& universe, std::string_view query, std::size_t limit,
                                       std::optional<AssetType> type) {
  const std::string folded = foldForSearch(trimAscii(query));
  if (folded.empty() || limit == 0) return {};
  const std::vector<std::string> queryWords = searchWords(folded);
  const std::string compactQuery = compact(folded);

  std::vector<std::pair<int, const Asset*>> hits;
  for (const Asset& asset : universe.assets()) {
    if (type && asset.type() != *type) continue;
    if (const int s = score(asset, folded, queryWords, compactQuery); s > 0) hits.emplace_back(s, &asset);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<const Asset*> out;
  for (std::size_t i = 0; i < hits.size() && i < limit; ++i) out.push_back(hits[i].second);
  return out;
}

}  // namespace vask::market
