/*
 * Builds a per-asset index once and then ranks every asset against a query. The constructor stores
 * upper-cased symbols and aliases, the base symbol, and the words and compacted forms of the
 * folded names, so find only has to fold the query. score returns the first matching tier, and
 * find keeps the positive scores in a stable sort so that assets with equal scores stay in
 * universe order.
 */
#include "asset_search.h"

#include <algorithm>

#include "text.h"

namespace vask::market {
namespace {

// Keeps only A-Z and 0-9 of already folded text, so "COCA-COLA" becomes "COCACOLA"; spaces,
// hyphens and apostrophes are all dropped.
std::string compact(std::string_view folded) {
  std::string out;
  for (char c : folded) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.push_back(c);
  }
  return out;
}

// "SAP.XETRA" -> "SAP", "GC=F" -> "GC", "BTC-USD" -> "BTC", "^GSPC" -> "GSPC".
std::string baseSymbolOf(std::string_view symbol) {
  if (symbol.starts_with('^')) symbol.remove_prefix(1);
  const auto cut = symbol.find_first_of(".=");
  // The cut > 0 test keeps a symbol that starts with '.' or '=' whole instead of reducing it to an
  // empty base.
  if (cut != std::string_view::npos && cut > 0) return std::string(symbol.substr(0, cut));
  if (symbol.ends_with("-USD")) return std::string(symbol.substr(0, symbol.size() - 4));
  return std::string(symbol);
}

int prefixScore(int base, std::string_view text, std::string_view query) {
  if (!text.starts_with(query)) return 0;
  // The length gap is capped at 50, so a match scores between base-50 and base: "AA" against
  // "AAPL" gives 700-2 = 698. Symbol prefixes (650..700) therefore always rank above alias
  // prefixes (550..600).
  return base - static_cast<int>(std::min<std::size_t>(text.size() - query.size(), 50));
}

bool everyWordStartsAWord(const std::vector<std::string>& queryWords, const std::vector<std::string>& nameWords) {
  // A query with no words matches no name under this rule.
  if (queryWords.empty()) return false;
  return std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string& q) {
    return std::any_of(nameWords.begin(), nameWords.end(), [&](const std::string& w) { return w.starts_with(q); });
  });
}

}  // namespace

AssetSearch::AssetSearch(const Universe& universe) {
  entries_.reserve(universe.size());
  for (const Asset& a : universe.assets()) {
    Entry e;
    e.asset = &a;
    e.symbol = toUpperAscii(a.symbol);
    e.baseSymbol = baseSymbolOf(e.symbol);
    for (const std::string& alias : a.aliases) e.aliases.push_back(toUpperAscii(alias));
    const std::string name = foldForSearch(a.name);
    const std::string shortName = foldForSearch(a.shortName);
    e.shortNameWords = searchWords(shortName);
    e.allNameWords = searchWords(name);
    // The short-name words are appended so the 500 tier matches on either name.
    e.allNameWords.insert(e.allNameWords.end(), e.shortNameWords.begin(), e.shortNameWords.end());
    e.compactName = compact(name);
    e.compactShortName = compact(shortName);
    entries_.push_back(std::move(e));
  }
}

int AssetSearch::score(const Entry& e, const std::string& query, const std::vector<std::string>& queryWords,
                       const std::string& compactQuery) {
  // Tiers from highest: exact symbol 1000, exact alias 900, base symbol 850, symbol or alias
  // prefix 550..700, short-name words 520, any name words 500, compacted name prefix 450.
  if (e.symbol == query) return 1000;
  int best = 0;
  for (const std::string& alias : e.aliases) {
    if (alias == query) return 900;
    best = std::max(best, prefixScore(600, alias, query));
  }
  if (e.baseSymbol == query) return 850;
  best = std::max(best, prefixScore(700, e.symbol, query));
  // Any symbol or alias prefix match outranks all the name tiers, so those tiers are not checked.
  if (best > 0) return best;

  if (everyWordStartsAWord(queryWords, e.shortNameWords)) return 520;
  if (everyWordStartsAWord(queryWords, e.allNameWords)) return 500;
  // Punctuation dropped: "cocacola" finds Coca-Cola, "loreal" L'Oréal. Only
  // from the start, or "sap" would find "S.A. Petrobras".
  if (compactQuery.size() >= 2 &&
      (e.compactName.starts_with(compactQuery) || e.compactShortName.starts_with(compactQuery))) {
    return 450;
  }
  return 0;
}

std::vector<const Asset*> AssetSearch::find(std::string_view query, std::size_t limit,
                                            std::optional<AssetType> type) const {
  const std::string folded = foldForSearch(trimAscii(query));
  // An empty query or a zero limit returns nothing without scanning.
  if (folded.empty() || limit == 0) return {};
  const std::vector<std::string> queryWords = searchWords(folded);
  const std::string compactQuery = compact(folded);

  std::vector<std::pair<int, const Asset*>> hits;
  for (const Entry& e : entries_) {
    if (type && e.asset->type() != *type) continue;
    if (const int s = score(e, folded, queryWords, compactQuery); s > 0) hits.emplace_back(s, e.asset);
  }
  // stable_sort keeps the universe order among equal scores, and the list is then cut to limit.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<const Asset*> out;
  for (std::size_t i = 0; i < hits.size() && i < limit; ++i) out.push_back(hits[i].second);
  return out;
}

}  // namespace vask::market
