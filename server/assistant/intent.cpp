/*
 * Turns a parsed question into an Understanding. It takes symbols from the finder, falls back to
 * the chat's context assets or earlier user turns, and sets keyword flags by matching fixed phrase
 * lists against the lowercased text. From those it also fills in the sector or industry, the
 * period and the movers side and universe, then picks one intent by a fixed priority and a default
 * period for it. applyAgentHint runs on a finished Understanding and overrides its intent or flags
 * topics from an agent name. parsePeriod is used here and also exposed on its own.
 */
#include "assistant/intent.h"

#include <algorithm>
#include <cstdlib>

#include "assistant/text_util.h"
#include "market/civil_time.h"

namespace vask::assistant {

// The trailing return covers enum values that no case matches.
std::string_view intentName(Intent intent) {
  switch (intent) {
    case Intent::Quote: return "quote";
    case Intent::Analysis: return "analysis";
    case Intent::Compare: return "compare";
    case Intent::WhyMoving: return "why_moving";
    case Intent::Chart: return "chart";
    case Intent::Movers: return "movers";
    case Intent::Sector: return "sector";
    case Intent::MarketOverview: return "market_overview";
    case Intent::News: return "news";
    case Intent::Filings: return "filings";
    case Intent::Macro: return "macro";
    case Intent::Capabilities: return "capabilities";
    case Intent::Unknown: return "unknown";
  }
  return "unknown";
}

namespace {

using Phrases = std::vector<std::string_view>;

// Some phrases, such as "what's moving", also appear in kMovers. One question can therefore raise
// both flags, and the intent priority in understand settles which one wins.
const Phrases kWhy = {"why", "what's moving", "whats moving", "what is moving", "moving", "what happened",
                      "what's happening", "what is happening", "what's going on", "what is going on", "falling",
                      "dropping", "plunging", "sinking", "tanking", "crashing", "rallying", "surging", "soaring",
                      "jumping", "spiking", "sell-off", "selloff", "slumping", "por qué", "por que", "porque",
                      "cae", "sube", "baja", "warum"};
const Phrases kCompare = {"compare", "comparison", "vs", "versus", "against", "compared", "relative to",
                          "outperform", "outperforming", "better than", "peers", "compara", "comparar", "comparación",
                          "vergleich", "vergleiche", "comparer"};
const Phrases kChart = {"chart", "graph", "plot", "candles", "candlestick", "candlesticks", "price history",
                        "history", "historical", "gráfico", "grafico", "chart of", "diagramm", "graphique"};
const Phrases kAnalysis = {"analyze", "analyse", "analysis", "technical", "technicals", "fundamental", "fundamentals",
                           "outlook", "rsi", "moving average", "moving averages", "support", "resistance", "momentum",
                           "deep dive", "trend", "valuation", "should i buy", "should i sell", "buy or sell",
                           "bullish", "bearish", "thesis", "análisis", "analisis", "analiza", "analizar", "analyse",
                           "forecast", "prediction", "target"};
// Matched as phrases against the lowercased question, like every list here.
const Phrases kMovers = {"movers", "mover", "gainers", "gainer", "losers", "loser", "biggest moves", "biggest move",
                         "top stocks", "best performing", "worst performing", "best performers", "worst performers",
                         "most active", "winners", "laggards", "leaders", "top performers", "biggest gainers",
                         "biggest losers", "what's moving", "whats moving", "what is moving", "up the most",
                         "down the most", "most traded", "suben más", "bajan más", "ganadores", "perdedores"};
const Phrases kSectorWord = {"sector", "sectors", "industry", "industries", "sectores", "sektor", "sektoren",
                             "secteur", "secteurs"};
const Phrases kMarket = {"market", "markets", "indices", "indexes", "overview", "summary", "wall street",
                         "stock market", "the tape", "risk on", "risk off", "breadth", "mercado", "mercados", "bolsa",
                         "markt", "märkte", "marché", "marchés"};
const Phrases kCapabilities = {"help", "what can you do", "what do you do", "who are you", "what are you",
                               "how do you work", "what can i ask", "capabilities", "hello", "hi", "hey", "hola",
                               "good morning", "good afternoon", "good evening", "thanks", "thank you", "gracias",
                               "ayuda", "hallo", "bonjour"};
const Phrases kNews = {"news", "headline", "headlines", "sentiment", "noticias", "titulares", "sentimiento",
                       "nachrichten", "schlagzeilen", "stimmung", "actualités", "actualites", "nouvelles", "sentiment"};
const Phrases kFilings = {"insider", "insiders", "form 4", "filing", "filings", "10-k", "10-q", "8-k", "sec", "edgar",
                          "presentaciones", "informes sec", "pflichtmitteilungen", "dépôts", "depots"};
const Phrases kMacro = {"fomc", "fed", "federal reserve", "cpi", "inflation", "interest rates", "rate cut", "rate hike",
                        "yield curve", "yields", "ecb", "gdp", "jobs report", "payrolls", "macro", "economic calendar",
                        "treasury", "treasuries", "inflación", "inflacion", "tipos de interés", "curva de tipos",
                        "zinsen", "zinskurve", "inflation", "taux", "courbe des taux", "bce", "ezb", "bce"};
// Pronouns and short references that mark a question about an asset named earlier. These words
// only take effect when the question names nothing and is not market-wide.
const Phrases kFollowUp = {"it", "its", "it's", "they", "them", "their", "this stock", "that stock", "the stock",
                           "same", "this one", "that one", "this", "that", "what about", "how about"};

// Every topic whose cues match is added to unsupportedTopics, so one question can flag several
// topics.
struct TopicCue {
  std::string_view topic;
  Phrases cues;
};
const std::vector<TopicCue>& unsupportedTopicCues() {
  static const std::vector<TopicCue> cues = {
      {"earnings reports", {"earnings", "eps", "guidance", "quarterly results", "resultados"}},
      {"options data", {"options", "option chain", "options flow", "calls", "puts", "implied volatility"}},
      {"dividends", {"dividend", "dividends", "dividend yield"}},
      {"congressional trades", {"congress", "politician", "politicians", "senator", "pelosi"}},
      {"your portfolio", {"my portfolio", "my holdings", "my positions"}},
  };
  return cues;
}

struct SectorCue {
  std::string_view sector;
  std::string_view industry;  // empty: the whole sector
  Phrases cues;
};
// Order matters, because understand stops at the first entry that matches. Semiconductors is
// listed before the general Technology entry, so "chip stocks" also sets the industry.
const std::vector<SectorCue>& sectorCues() {
  static const std::vector<SectorCue> cues = {
      {"Technology", "Semiconductors", {"semiconductor", "semiconductors", "chip", "chips", "chipmakers",
                                        "chip stocks", "semis"}},
      {"Technology", "", {"tech", "technology", "software", "tecnología", "tecnologia", "technologie"}},
      {"Financial Services", "", {"financials", "financial", "banks", "banking", "bank stocks", "finance",
                                  "bancos", "banca", "banken"}},
      {"Healthcare", "", {"healthcare", "health care", "pharma", "pharmaceutical", "pharmaceuticals", "biotech",
                          "salud", "farmacéuticas"}},
      {"Energy", "", {"energy", "oil stocks", "oil companies", "oil and gas", "energía", "energia", "energie"}},
      {"Consumer Cyclical", "", {"consumer discretionary", "consumer cyclical", "discretionary", "retail",
                                 "retailers", "autos", "automakers"}},
      {"Consumer Defensive", "", {"consumer staples", "consumer defensive", "staples", "defensive"}},
      {"Industrials", "", {"industrials", "industrial", "aerospace", "defense", "airlines", "industriales"}},
      {"Utilities", "", {"utilities", "utility", "utilities sector", "eléctricas", "electricas"}},
      {"Basic Materials", "", {"materials", "basic materials", "mining", "miners", "chemicals", "materiales"}},
      {"Real Estate", "", {"real estate", "reits", "reit", "property", "inmobiliario"}},
      {"Communication Services", "", {"communication services", "communications", "telecom", "telecoms", "media",
                                      "telecomunicaciones"}},
  };
  return cues;
}

bool any(const std::string& lowered, const Phrases& phrases) { return containsAnyPhrase(lowered, phrases); }

// Symbols of the latest earlier user turn that named any.
std::vector<std::string> symbolsFromHistory(const std::vector<ChatTurn>& history, const SymbolFinder& finder) {
  // Walks newest first over user turns only, re-parsing each one. The turn's text is scanned
  // before its context assets, and the first turn that yields any symbol wins. Context assets the
  // finder cannot resolve are dropped.
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (it->role != "user") continue;
    const ParsedQuestion earlier = parseQuestion(it->content);
    auto scan = finder.scan(earlier.text);
    if (!scan.symbols.empty()) return scan.symbols;
    if (!earlier.context.empty()) {
      std::vector<std::string> out;
      for (const auto& c : earlier.context)
        if (const auto* a = finder.resolve(c.symbol)) out.push_back(a->symbol);
      if (!out.empty()) return out;
    }
  }
  return {};
}

bool isNumber(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns 0 for anything unknown. Digit strings up to four characters are read with atoi. "a" and
// "an" count as one, so "a week" reads as 7 days.
int numberWord(std::string_view w) {
  static const std::pair<std::string_view, int> kWords[] = {
      {"one", 1}, {"a", 1}, {"an", 1}, {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5}, {"six", 6},
      {"seven", 7}, {"eight", 8}, {"nine", 9}, {"ten", 10}, {"twelve", 12}, {"un", 1}, {"una", 1},
      {"dos", 2}, {"tres", 3}, {"seis", 6}, {"doce", 12}};
  if (isNumber(w) && w.size() <= 4) return std::atoi(std::string(w).c_str());
  for (auto [word, n] : kWords)
    if (w == word) return n;
  return 0;
}

// Units convert at fixed rates: a month is 30 days, a quarter 91 and a year 365. Here "an" is a
// year, while numberWord reads it as one.
int unitDays(std::string_view unit) {
  static const std::pair<std::string_view, int> kUnits[] = {
      {"d", 1},     {"day", 1},     {"days", 1},    {"día", 1},    {"días", 1},    {"dias", 1},
      {"w", 7},     {"wk", 7},      {"wks", 7},     {"week", 7},   {"weeks", 7},   {"semana", 7},
      {"semanas", 7}, {"m", 30},    {"mo", 30},     {"mos", 30},   {"month", 30},  {"months", 30},
      {"mes", 30},  {"meses", 30},  {"monate", 30}, {"mois", 30},  {"q", 91},      {"quarter", 91},
      {"quarters", 91}, {"y", 365}, {"yr", 365},    {"yrs", 365},  {"year", 365},  {"years", 365},
      {"año", 365}, {"años", 365},  {"jahr", 365},  {"jahre", 365}, {"an", 365},   {"ans", 365}};
  for (auto [word, days] : kUnits)
    if (unit == word) return days;
  return 0;
}

// Clamps to 5..730 days and buckets the label, then replaces the label with "<n>D" unless the
// count is one of the listed round values. For example, 14 becomes "14D" and 90 becomes "3M". A
// request of 3 days is clamped to 5 and labelled "5D".
Period periodOfDays(int days) {
  days = std::clamp(days, 5, 730);
  Period p;
  p.days = days;
  if (days <= 7) p.label = "1W";
  else if (days <= 31) p.label = "1M";
  else if (days <= 92) p.label = "3M";
  else if (days <= 183) p.label = "6M";
  else if (days <= 366) p.label = "1Y";
  else p.label = "2Y";
  if (days != 7 && days != 30 && days != 90 && days != 91 && days != 180 && days != 182 && days != 365 &&
      days != 730)
    p.label = std::to_string(days) + "D";
  return p;
}

}  // namespace

std::optional<Period> parsePeriod(std::string_view lowered, std::int64_t nowMillis) {
  const std::string text(lowered);
  // Counts whole UTC days since January 1 of the current year, with a floor of 5. On February 1
  // that gives 31 days, and the label is then forced to "YTD".
  if (containsAnyPhrase(text, {"ytd", "year to date", "year-to-date", "this year", "en lo que va de año"})) {
    const auto today = market::civilFromDays(market::utcDayOf(nowMillis));
    const int elapsed = market::utcDayOf(nowMillis) - market::daysFromCivil(today.year, 1, 1);
    Period p = periodOfDays(std::max(elapsed, 5));
    p.label = "YTD";
    return p;
  }
  const auto ws = words(text);
  for (std::size_t i = 0; i < ws.size(); ++i) {
    // "6m", "1y", "30d", "2w".
    const std::string& w = ws[i];
    // Handles the compact form, where one to three leading digits are followed by a unit. For
    // example, "30d" gives 30 and "6m" gives 180, labelled "6M".
    std::size_t digits = 0;
    while (digits < w.size() && w[digits] >= '0' && w[digits] <= '9') ++digits;
    if (digits > 0 && digits < w.size() && digits <= 3) {
      const int n = std::atoi(w.substr(0, digits).c_str());
      if (const int unit = unitDays(w.substr(digits)); unit > 0 && n > 0) return periodOfDays(n * unit);
    }
    // "6 months", "three years", "a week".
    if (i + 1 < ws.size()) {
      const int n = numberWord(w);
      const int unit = unitDays(ws[i + 1]);
      // Requires the spaced unit to be longer than one letter, so "5 m" is not read as months. "3
      // años" gives 1095 days, clamped to 730 and labelled "2Y".
      if (n > 0 && unit > 0 && ws[i + 1].size() > 1) return periodOfDays(n * unit);
    }
  }
  // "past week", "last month", "this quarter", "over the year".
  static const std::pair<std::string_view, int> kBare[] = {{"week", 7}, {"month", 30}, {"quarter", 91},
                                                           {"year", 365}, {"semana", 7}, {"mes", 30},
                                                           {"año", 365}};
  // Takes the first table entry found in the text, not the first word in the text.
  for (auto [word, days] : kBare)
    if (containsPhrase(text, word)) return periodOfDays(days);
  // "today" and "intraday" produce no period, the same as text with no period at all.
  if (containsAnyPhrase(text, {"today", "intraday", "hoy"})) return std::nullopt;
  return std::nullopt;
}

Understanding understand(const ParsedQuestion& question, const std::vector<ChatTurn>& history,
                         const SymbolFinder& finder, bool deepResearch, std::int64_t nowMillis) {
  Understanding u;
  u.question = question.text;
  u.deepResearch = deepResearch;
  // The finder gets the original text, while every phrase list is matched against this lowercased
  // copy.
  const std::string lowered = asciiLower(question.text);

  const SymbolScan scan = finder.scan(question.text);
  u.symbols = scan.symbols;
  u.unknownTickers = scan.unknownTickers;

  // The context line stands for "it" when the question names nothing, and joins a comparison.
  std::vector<std::string> contextSymbols;
  for (const auto& c : question.context)
    if (const auto* a = finder.resolve(c.symbol)) contextSymbols.push_back(a->symbol);
  // Context assets replace the symbols only when the question names nothing, not even an unknown
  // ticker. In a comparison they are appended without duplicates.
  if (u.symbols.empty() && u.unknownTickers.empty() && !contextSymbols.empty()) {
    u.symbols = contextSymbols;
    u.symbolsFromContext = true;
  } else if (question.compareContext) {
    for (const auto& s : contextSymbols)
      if (std::find(u.symbols.begin(), u.symbols.end(), s) == u.symbols.end()) u.symbols.push_back(s);
  }

  for (const auto& cue : unsupportedTopicCues())
    if (any(lowered, cue.cues)) u.unsupportedTopics.emplace_back(cue.topic);

  const bool why = any(lowered, kWhy);
  const bool compare = any(lowered, kCompare) || question.compareContext;
  const bool chart = any(lowered, kChart);
  const bool analysis = any(lowered, kAnalysis);
  const bool movers = any(lowered, kMovers);
  const bool sectorWord = any(lowered, kSectorWord);
  const bool market = any(lowered, kMarket);
  const bool capabilities = any(lowered, kCapabilities);
  const bool news = any(lowered, kNews);
  const bool filings = any(lowered, kFilings);
  const bool macro = any(lowered, kMacro);

  // Only the first matching cue sets sector and industry, and only the Semiconductors entry
  // carries an industry.
  for (const auto& cue : sectorCues()) {
    if (!any(lowered, cue.cues)) continue;
    u.sector = std::string(cue.sector);
    if (!cue.industry.empty()) u.industry = std::string(cue.industry);
    break;
  }

  if (auto p = parsePeriod(lowered, nowMillis)) {
    u.period = *p;
    u.periodGiven = true;
  }

  // Losers and gainers together give Both, as in "gainers and losers". A most-active phrase
  // overrides either one.
  if (any(lowered, {"losers", "loser", "laggards", "worst", "down the most", "decliners", "bajan más",
                    "perdedores", "falling the most"}))
    u.moversSide = MoversSide::Losers;
  if (any(lowered, {"gainers", "gainer", "winners", "best", "up the most", "leaders", "advancers", "suben más",
                    "ganadores"}))
    u.moversSide = u.moversSide == MoversSide::Losers ? MoversSide::Both : MoversSide::Gainers;
  if (any(lowered, {"most active", "most traded", "volume leaders"})) u.moversSide = MoversSide::Active;
  // Crypto takes precedence over Europe, and Europe over Asia. With none of these the universe
  // keeps its default.
  if (any(lowered, {"crypto", "cryptos", "cryptocurrency", "cryptocurrencies", "coins", "criptomonedas"}))
    u.moversUniverse = MoversUniverse::Crypto;
  else if (any(lowered, {"europe", "european", "europa", "europeo", "europeas", "ibex", "dax", "stoxx"}))
    u.moversUniverse = MoversUniverse::EuropeStocks;
  else if (any(lowered, {"asia", "asian", "japan", "hong kong", "korea", "taiwan", "nikkei"}))
    u.moversUniverse = MoversUniverse::AsiaStocks;

  // "and its chart?", "why is it down?": the assets of the conversation so far.
  const bool namesSomething = !u.symbols.empty() || !u.unknownTickers.empty();
  const bool marketWide = movers || market || u.sector.has_value() || sectorWord;
  // Earlier turns are consulted only for a bare follow-up. It must name nothing, must not be
  // market-wide or a greeting, and must contain a pronoun-like cue.
  if (!namesSomething && !marketWide && !capabilities && any(lowered, kFollowUp)) {
    u.symbols = symbolsFromHistory(history, finder);
    u.symbolsFromContext = !u.symbols.empty();
  }
  // "compare it with MSFT": the earlier asset joins the named one.
  if (compare && u.symbols.size() == 1 && !question.compareContext) {
    for (const auto& s : symbolsFromHistory(history, finder)) {
      if (u.symbols.size() >= 2) break;
      if (std::find(u.symbols.begin(), u.symbols.end(), s) == u.symbols.end() && any(lowered, kFollowUp))
        u.symbols.push_back(s);
    }
  }

  if (deepResearch) {
    // Deep research picks the intent from the symbol count alone, and falls back to movers or
    // sector when nothing is named. Without an explicit period it uses 365 days.
    u.intent = u.symbols.size() >= 2 ? Intent::Compare : !u.symbols.empty() ? Intent::Analysis : Intent::MarketOverview;
    if (u.symbols.empty() && (movers || u.sector)) u.intent = movers ? Intent::Movers : Intent::Sector;
    if (!u.periodGiven) u.period = periodOfDays(365);
    return u;
  }

  // Filings, news and the macro calendar are their own questions, about a company or the market.
  if (filings) {
    u.intent = Intent::Filings;
  } else if (news) {
    u.intent = Intent::News;
  } else if (macro && u.symbols.empty()) {
    u.intent = Intent::Macro;
  } else if (!u.symbols.empty()) {
    if (u.symbols.size() >= 2) {
      u.intent = Intent::Compare;
    } else if (why) {
      u.intent = Intent::WhyMoving;
    } else if (compare) {
      // A lone symbol with a comparison word means comparing it with its peers.
      u.intent = Intent::Compare;
      u.comparePeers = true;
    } else if (chart) {
      u.intent = Intent::Chart;
    } else if (analysis) {
      u.intent = Intent::Analysis;
    } else if (sectorWord && !u.sector) {
      u.intent = Intent::Sector;  // "how is NVDA's sector doing"
    } else {
      u.intent = Intent::Quote;
    }
  } else if (movers) {
    u.intent = Intent::Movers;
  } else if (u.sector || sectorWord) {
    u.intent = Intent::Sector;
  } else if (market || (why && any(lowered, {"stocks", "equities", "s&p", "nasdaq", "dow"}))) {
    u.intent = Intent::MarketOverview;
  } else if (capabilities && u.unknownTickers.empty()) {
    u.intent = Intent::Capabilities;
  } else {
    u.intent = Intent::Unknown;
  }

  // Fills in the default periods: 30 days ("1M") for why-moving, 180 days ("6M") for analysis and
  // 90 days ("3M") otherwise.
  if (!u.periodGiven) {
    switch (u.intent) {
      case Intent::WhyMoving: u.period = periodOfDays(30); break;
      case Intent::Analysis: u.period = periodOfDays(180); break;
      default: u.period = periodOfDays(90); break;
    }
  }
  return u;
}

}  // namespace vask::assistant

namespace vask::assistant {

// Only the first matching branch applies. The symbol-based agents change nothing when no symbol
// was found, while macro_fomc sets Macro regardless. The flag helper adds a topic only once.
void applyAgentHint(Understanding& u, std::string_view agent) {
  auto flag = [&](std::string_view topic) {
    if (std::find(u.unsupportedTopics.begin(), u.unsupportedTopics.end(), topic) == u.unsupportedTopics.end())
      u.unsupportedTopics.emplace_back(topic);
  };
  if (agent == "comparison" && !u.symbols.empty()) {
    u.intent = Intent::Compare;
    // Peers are compared only when a single symbol was named.
    u.comparePeers = u.symbols.size() == 1;
  } else if (agent == "fundamentals_investor" && !u.symbols.empty() && u.intent != Intent::Compare) {
    u.intent = Intent::Analysis;
  } else if ((agent == "sec" || agent == "insider") && !u.symbols.empty()) {
    u.intent = Intent::Filings;
  } else if (agent == "politics") {
    flag("congressional trades");
  } else if (agent == "earnings_analyst") {
    flag("earnings reports");
  } else if (agent == "macro_fomc") {
    u.intent = Intent::Macro;
  } else if (agent == "news" && u.intent != Intent::Filings) {
    u.intent = Intent::News;
  }
}

}  // namespace vask::assistant
