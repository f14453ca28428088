#include "assistant/symbol_finder.h"

#include <algorithm>
#include <array>
#include <set>

#include "assistant/text_util.h"
#include "market/asset_search.h"
#include "market/text.h"

namespace vask::assistant {

namespace {

constexpr std::array<std::string_view, 117> kStopWords = {
    "AI",    "IA",    "ETF",   "ETFS",    "IPO",    "OPV",  "CEO",  "CFO",    "EPS",  "BPA",  "PE",     "PER",
    "PEG",   "ROE",   "ROIC",  "RSI",     "MACD",   "SMA",  "EMA",  "BB",     "ATR",  "ADX",  "VWAP",   "OBV",
    "YTD",   "YOY",   "QOQ",   "ATH",     "ATL",    "FED",  "FOMC", "ECB",    "BCE",  "GDP",  "PIB",    "CPI",
    "IPC",   "SEC",   "CNMV",  "OPEP",    "OPEC",   "FMI",  "IMF",  "PMI",    "NFP",  "EEUU", "UE",     "USD",
    "EUR",   "GBP",   "JPY",   "US",      "EU",     "UK",   "OK",   "NO",     "SI",   "YES",  "AND",    "OR",
    "THE",   "FOR",   "VS",    "TA",      "FA",     "TP",   "SL",   "DCA",    "DCF",  "HODL", "LONG",   "SHORT",
    "LLM",   "API",   "PDF",   "Q1",      "Q2",     "Q3",   "Q4",   "BUY",    "SELL", "HOLD", "NOW",    "WHY",
    "WHAT",  "HOW",   "WHEN",  "IS",      "IT",     "MY",   "ME",   "TO",     "IN",   "ON",   "AT",     "UP",
    "DOWN",  "ALL",   "NEW",   "TOP",     "BEST",   "HIGH", "LOW",  "NEWS",   "HELP", "PLEASE", "ASAP", "COMPRAR",
    "VENDER", "YA",   "HOY",   "QUE",     "POR",    "PARA", "CON",  "MAS",    "MUY"};

// Widely followed tickers that people also type in lower case ("nvda", "tsla").
constexpr std::array<std::string_view, 34> kLowerCaseTickers = {
    "AAPL", "MSFT", "GOOGL", "GOOG", "AMZN", "NVDA", "TSLA", "NFLX", "JPM", "BAC", "WFC", "GS",
    "PYPL", "XOM",  "CVX",   "KO",   "PEP",  "PG",   "JNJ",  "UNH",  "WMT", "HD",  "BA",  "GE",
    "GM",   "INTC", "CSCO",  "ORCL", "CRM",  "ADBE", "AVGO", "COIN", "SPY", "QQQ"};

// Names that are everyday words unless capitalised.
constexpr std::array<std::string_view, 17> kCapitalOnlyNames = {
    "META",    "VISA",     "SHELL",     "TARGET", "DOW",     "CAC",    "AMD",   "ORACLE", "BLOCK",
    "DIAMOND", "STELLAR", "AVALANCHE", "SOUTHERN", "VALE", "GALICIA", "PAMPA", "COSMOS"};

// Spellings of the big indices and commodities that are not names or aliases in the universe.
constexpr std::pair<std::string_view, std::string_view> kExtraNames[] = {
    {"S P 500", "^GSPC"},     {"S P", "^GSPC"},          {"SP500", "^GSPC"},       {"SP 500", "^GSPC"},
    {"NASDAQ", "^IXIC"},      {"DOW JONES", "^DJI"},     {"DOW", "^DJI"},          {"DJIA", "^DJI"},
    {"NIKKEI", "^N225"},      {"HANG SENG", "^HSI"},     {"DAX", "^GDAXI"},        {"FTSE", "^FTSE"},
    {"IBEX", "^IBEX"},        {"EURO STOXX", "^STOXX50E"}, {"VIX", "^VIX"},        {"OIL", "CL=F"},
    {"CRUDE", "CL=F"},        {"CRUDE OIL", "CL=F"},     {"WTI", "CL=F"},          {"BRENT", "BZ=F"},
    {"GOLD", "GC=F"},         {"SILVER", "SI=F"},        {"NATURAL GAS", "NG=F"},  {"NATGAS", "NG=F"},
    {"GAS", "NG=F"},          {"COPPER", "HG=F"},        {"ORO", "GC=F"},          {"PLATA", "SI=F"},
    {"PETROLEO", "CL=F"},     {"GAS NATURAL", "NG=F"},   {"EURO", "EURUSD"},       {"YEN", "USDJPY"},
    {"BITCOIN", "BTC-USD"},   {"ETHEREUM", "ETH-USD"},   {"COCA COLA", "KO"},      {"JP MORGAN", "JPM"}};

// Words a company's formal name carries that nobody types.
const std::set<std::string, std::less<>>& corporateWords() {
  static const std::set<std::string, std::less<>> words = {
      "THE", "INC", "INCORPORATED", "CORPORATION", "CORP", "COMPANY", "CO", "PLC", "SA", "S", "A",
      "SE", "AG", "NV", "N", "V", "LTD", "LIMITED", "HOLDINGS", "HOLDING", "GROUP", "AKTIENGESELLSCHAFT",
      "SPA", "AB", "ASA", "OYJ", "KGAA", "CLASS", "B", "SME", "DE"};
  return words;
}

// Words of company names too common to name one company on their own.
const std::set<std::string, std::less<>>& genericNameWords() {
  static const std::set<std::string, std::less<>> words = {
      "AMERICA", "AMERICAN", "BANK", "BANCO", "CAPITAL", "COMPANY", "DOLLAR", "ENERGY", "EURO", "EXPRESS",
      "FINANCIAL", "FIRST", "GENERAL", "GLOBAL", "GROUP", "HEALTH", "HOLDINGS", "HOME", "INCOME", "INDEX",
      "INSTRUMENTS", "INTERNATIONAL", "MARKET", "MARKETS", "MOTOR", "NATIONAL", "PACIFIC", "REALTY", "SECTOR",
      "SOUTHERN", "STOCK", "STOCKS", "SYSTEMS", "TECHNOLOGIES", "TOWER", "TOTAL", "TRUST", "UNION", "UNITED",
      "WORLD", "TREASURY", "NATURAL", "CRUDE", "LIVE", "LEAN", "COIN", "CASH", "PROTOCOL", "SHORT", "TERM",
      "FUTURES", "LARGE", "CHINA", "JAPAN", "GERMANY", "MEXICO", "EMERGING", "INNOVATION", "SILVER", "GOLD",
      "NEAR", "TEXAS", "YEAR", "COMMUNICATION", "CONSUMER", "DISCRETIONARY", "STAPLES", "INDUSTRIAL",
      "MATERIALS", "UTILITIES", "REAL", "ESTATE", "TECH", "CARE", "SERVICES", "SELECT", "VOLATILITY"};
  return words;
}

bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return isUpperLetter(c) || isLowerLetter(c); }
bool isTokenChar(char c) { return isLetter(c) || isDigit(c) || c == '.' || c == '-' || c == '=' || c == '/' || c == '^'; }
bool isSeparator(char c) { return c == '.' || c == '-' || c == '=' || c == '/'; }

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// "AAPL", "BRK.B", "BTC-USD", "GC=F", "EUR/USD": 2 to 6 capitals, optionally a separator and 1 to 5 more.
bool isUpperTicker(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && isUpperLetter(t[i])) ++i;
  if (i < 2 || i > 6) return false;
  if (i == t.size()) return true;
  if (!isSeparator(t[i])) return false;
  const std::size_t rest = t.size() - i - 1;
  if (rest < 1 || rest > 5) return false;
  for (std::size_t j = i + 1; j < t.size(); ++j)
    if (!isUpperLetter(t[j]) && !isDigit(t[j])) return false;
  return true;
}

// "0700.HK", "7203.T", "005930.KS".
bool isRegionalCode(std::string_view t) {
  const auto dot = t.find('.');
  if (dot == std::string_view::npos || dot < 3 || dot > 6) return false;
  for (std::size_t i = 0; i < dot; ++i)
    if (!isDigit(t[i])) return false;
  const std::size_t rest = t.size() - dot - 1;
  if (rest < 1 || rest > 5) return false;
  for (std::size_t i = dot + 1; i < t.size(); ++i)
    if (!isLetter(t[i])) return false;
  return true;
}

// The text is shouted: four or more words of letters and no lower-case letter.
bool isAllCaps(std::string_view text) {
  int letterWords = 0;
  bool inWord = false;
  for (char c : text) {
    if (isLowerLetter(c)) return false;
    if (isUpperLetter(c)) {
      if (!inWord) ++letterWords;
      inWord = true;
    } else {
      inWord = false;
    }
  }
  return letterWords >= 4;
}

struct Word {
  std::string folded;
  std::size_t offset;
  std::size_t length;  // bytes in the original text
  bool capitalised;
};

// Words of letters and digits with their offsets; accented letters fold to their base letter.
std::vector<Word> foldedWords(std::string_view text) {
  std::vector<Word> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!(isLetter(static_cast<char>(c)) || isDigit(static_cast<char>(c)) || c >= 0x80)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size()) {
      const auto d = static_cast<unsigned char>(text[j]);
      if (!(isLetter(static_cast<char>(d)) || isDigit(static_cast<char>(d)) || d >= 0x80)) break;
      ++j;
    }
    std::string folded = market::foldForSearch(text.substr(i, j - i));
    // Keep only letters and digits after folding (drops punctuation such as typographic quotes).
    std::string clean;
    for (char f : folded)
      if (isUpperLetter(f) || isDigit(f)) clean.push_back(f);
    if (!clean.empty()) out.push_back({std::move(clean), i, j - i, isUpperLetter(text[i])});
    i = j;
  }
  return out;
}

}  // namespace

bool isStopWord(std::string_view upper) { return listed(kStopWords, upper); }

namespace {
// Words of the other interface languages whose accents fold away into a listed name.
bool isForeignWordNotName(std::string_view original) {
  return original == "über" || original == "Über";
}
}  // namespace

SymbolFinder::SymbolFinder(const market::Universe& universe) : universe_(universe), search_(universe) {
  for (const market::Asset& asset : universe.assets()) {
    const auto shortWords = market::searchWords(market::foldForSearch(asset.shortName));
    // "Tech Sector" names a fund, but "the tech sector" in a question means the sector.
    const bool sectorFund = !shortWords.empty() && shortWords.back() == "SECTOR";
    if (!sectorFund) addName(shortWords, asset);
    if (asset.assetClass == market::AssetClass::Equity || asset.assetClass == market::AssetClass::Crypto) {
      std::vector<std::string> formal;
      for (auto& w : market::searchWords(market::foldForSearch(asset.name)))
        if (!corporateWords().contains(w)) formal.push_back(w);
      addName(formal, asset);
    }
  }
  for (const auto& [name, symbol] : kExtraNames) {
    if (!universe.find(symbol)) continue;
    std::vector<std::string> ws = splitOn(name, " ");
    const std::string key(name);
    // Explicit spellings win over names derived from the universe ("Dow" the index, not a company).
    names_[key] = NameEntry{universe.find(symbol)->symbol, listed(kCapitalOnlyNames, key)};
    longestName_ = std::max(longestName_, ws.size());
  }
}

void SymbolFinder::addName(const std::vector<std::string>& ws, const market::Asset& asset) {
  if (ws.empty()) return;
  std::string key;
  std::size_t letters = 0;
  for (const auto& w : ws) {
    if (!key.empty()) key.push_back(' ');
    key += w;
    letters += w.size();
  }
  // One- and two-letter names ("C", "V") are tickers, not names.
  if (letters < 3) return;
  // A name that is also a stop word ("ALL") is never read as a name.
  if (ws.size() == 1 && isStopWord(key)) return;
  names_.try_emplace(key, NameEntry{asset.symbol, listed(kCapitalOnlyNames, key)});
  longestName_ = std::max(longestName_, ws.size());
}

SymbolScan SymbolFinder::scan(std::string_view text) const {
  struct Hit {
    std::size_t offset;
    std::string symbol;
    std::size_t length = 0;  // bytes of text the hit covers
  };
  std::vector<Hit> hits;
  std::vector<std::pair<std::size_t, std::string>> unknown;
  const bool shouted = isAllCaps(text);

  // Ticker-shaped tokens.
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isTokenChar(text[i]) && text[i] != '$') {
      ++i;
      continue;
    }
    const bool cashtag = text[i] == '$';
    std::size_t start = cashtag ? i + 1 : i;
    std::size_t j = start;
    while (j < text.size() && isTokenChar(text[j])) ++j;
    std::string_view token = text.substr(start, j - start);
    // Sentence punctuation is not part of the token ("AAPL." or "BTC-").
    while (!token.empty() && isSeparator(token.back())) token.remove_suffix(1);
    const std::size_t offset = start;
    i = j;
    if (token.empty()) continue;
    // Joined by a letter on either side means a word inside another word (UTF-8 text): skip.
    if (start > 0 && static_cast<unsigned char>(text[start - 1]) >= 0x80) continue;

    const std::string upper = asciiUpper(token);
    const market::Asset* asset = nullptr;
    if (cashtag) {
      asset = universe_.find(upper);
      if (!asset && !upper.empty() && isLetter(token.front())) unknown.emplace_back(offset, upper);
    } else if (isRegionalCode(token) || token.front() == '^') {
      asset = universe_.find(upper);
    } else if (!shouted && isUpperTicker(token)) {
      const std::string_view base = std::string_view(upper).substr(0, upper.find_first_of(".-=/"));
      const bool plain = base.size() == upper.size();
      if (plain && isStopWord(upper)) continue;
      asset = universe_.find(upper);
      if (!asset && !plain && isStopWord(base)) continue;
      if (!asset && plain && upper.size() <= 5) unknown.emplace_back(offset, upper);
    } else if (std::all_of(token.begin(), token.end(), isLowerLetter) && listed(kLowerCaseTickers, upper)) {
      asset = universe_.find(upper);
    }
    if (asset) hits.push_back({offset, asset->symbol, token.size()});
  }

  // Names, longest match first at each word.
  const std::vector<Word> ws = foldedWords(text);
  for (std::size_t w = 0; w < ws.size();) {
    bool matched = false;
    for (std::size_t n = std::min(longestName_, ws.size() - w); n >= 1; --n) {
      std::string key;
      for (std::size_t k = 0; k < n; ++k) {
        if (k) key.push_back(' ');
        key += ws[w + k].folded;
      }
      auto it = names_.find(key);
      if (it == names_.end()) continue;
      if (it->second.needsCapital && !ws[w].capitalised) continue;
      // German "über" folds to a company's name; in a question it is the preposition ("über 6 Monate").
      if (n == 1 && isForeignWordNotName(text.substr(ws[w].offset, ws[w].length))) continue;
      // "oil stocks", "gold miners": a sector, not the commodity.
      if (w + n < ws.size()) {
        const std::string& next = ws[w + n].folded;
        const market::Asset* a = universe_.find(it->second.symbol);
        if (a && a->type() == market::AssetType::Commodity &&
            (next == "STOCKS" || next == "SECTOR" || next == "COMPANIES" || next == "MINERS" || next == "PRODUCERS"))
          continue;
      }
      hits.push_back({ws[w].offset, it->second.symbol, ws[w + n - 1].offset + ws[w + n - 1].length - ws[w].offset});
      w += n;
      matched = true;
      break;
    }
    if (!matched) ++w;
  }

  // A capitalised word that is one word of a company's name ("Goldman", "Berkshire", "Lilly"):
  // the market's own search names the company.
  for (const Word& w : ws) {
    if (!w.capitalised || w.folded.size() < 4 || isStopWord(w.folded) || genericNameWords().contains(w.folded)) continue;
    const bool covered = std::any_of(hits.begin(), hits.end(), [&](const Hit& h) {
      return h.offset <= w.offset && w.offset < h.offset + h.length;
    });
    if (covered) continue;
    const auto found = search_.find(w.folded, 1);
    if (found.empty()) continue;
    const auto nameWords = market::searchWords(market::foldForSearch(found.front()->shortName));
    if (std::find(nameWords.begin(), nameWords.end(), w.folded) != nameWords.end())
      hits.push_back({w.offset, found.front()->symbol, w.folded.size()});
  }

  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.offset < b.offset; });
  SymbolScan scan;
  for (const auto& h : hits)
    if (std::find(scan.symbols.begin(), scan.symbols.end(), h.symbol) == scan.symbols.end())
      scan.symbols.push_back(h.symbol);
  for (const auto& [offset, word] : unknown) {
    // A word that a name match explains ("LVMH" is also a short name) is not unknown.
    const bool explained = std::any_of(hits.begin(), hits.end(), [&](const Hit& h) { return h.offset == offset; });
    if (!explained && std::find(scan.unknownTickers.begin(), scan.unknownTickers.end(), word) == scan.unknownTickers.end())
      scan.unknownTickers.push_back(word);
  }
  return scan;
}

}  // namespace vask::assistant
