#include "assistant/composer.h"

#include <cmath>

#include "assistant/compose_parts.h"
#include "assistant/text_util.h"

namespace vask::assistant {

namespace compose_parts {

const json* output(const std::vector<ExecutedStep>& steps, std::initializer_list<std::string_view> tools) {
  for (const auto& s : steps) {
    if (!s.outcome.ok) continue;
    for (auto t : tools)
      if (s.call.tool == t) return &s.outcome.output;
  }
  return nullptr;
}

bool anyFailed(const std::vector<ExecutedStep>& steps) {
  for (const auto& s : steps)
    if (!s.outcome.ok) return true;
  return false;
}

double num(const json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

bool has(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && !it->is_null();
}

std::string str(const json& j, const char* key, std::string fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string money(const market::Universe& universe, const std::string& symbol, double value) {
  const market::Asset* a = universe.find(symbol);
  if (!a) return grouped(value, 2);
  // A currency pair is quoted as a plain rate ("1.16836"), not as money.
  const std::string currency = a->type() == market::AssetType::Forex ? std::string() : a->currency;
  return price(value, currency, a->priceDecimals, a->quoteUnit);
}

std::string titled(const json& quote) {
  return "**" + str(quote, "name") + " (" + str(quote, "symbol") + ")**";
}

std::string sessionWord(const json& quote) {
  const std::string state = str(quote, "marketState");
  if (state == "REGULAR") return "today";
  return "in the " + str(quote, "sessionDate") + " session";
}

std::string rsiReading(double rsi) {
  if (rsi >= 70) return "overbought territory";
  if (rsi <= 30) return "oversold territory";
  if (rsi >= 55) return "positive momentum";
  if (rsi <= 45) return "soft momentum";
  return "neutral momentum";
}

std::string correlationReading(double c) {
  const double a = std::abs(c);
  std::string strength = a >= 0.7 ? "strong" : a >= 0.4 ? "moderate" : "weak";
  return strength + (c >= 0 ? " positive" : " negative");
}

}  // namespace compose_parts

using namespace compose_parts;

namespace {

// What the assistant can answer, for greetings and for questions it cannot.
std::string capabilitiesText() {
  return "I'm Vask's market analyst. I answer from Vask's own simulated market — US and international stocks, ETFs, "
         "indices, crypto, currencies and commodities — and show each data call as I make it.\n\n"
         "You can ask me for:\n"
         "- **Quotes:** \"What's NVDA doing right now?\"\n"
         "- **Why something moves:** \"Why is TSLA down today?\"\n"
         "- **Comparisons:** \"Compare AAPL vs MSFT over 6 months\"\n"
         "- **Charts:** \"Chart bitcoin over the last year\"\n"
         "- **Movers:** \"Top gainers today\"\n"
         "- **Sectors:** \"How is the tech sector doing?\"\n"
         "- **The market:** \"How are markets today?\"\n"
         "- **Analysis:** \"Analyze 0700.HK technicals\"\n\n"
         "This data set has no news, filings, earnings reports, options or macro releases, so I can't answer "
         "questions about those.";
}

std::string joinList(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

Composition composeSmallTalk(const ComposeInput& in) {
  const Understanding& u = in.understanding;
  Composition c;
  std::string opening;
  if (u.intent == Intent::Unknown) {
    if (!u.unknownTickers.empty()) {
      std::vector<std::string> bold;
      for (const auto& t : u.unknownTickers) bold.push_back("**" + t + "**");
      opening = "I couldn't find " + joinList(bold) + " in the market universe I cover, so I can't quote " +
                (u.unknownTickers.size() == 1 ? "it" : "them") + ".";
    } else if (!u.unsupportedTopics.empty()) {
      opening = "I don't have " + joinList(u.unsupportedTopics) +
                " in Vask's local market data, so I can't answer that reliably.";
    } else {
      opening = "I couldn't match that question to the market data I work with.";
    }
    opening += "\n\n";
    c.confidence = "LOW";
  }
  c.text = opening + capabilitiesText();
  c.suggestions = {"What's NVDA doing right now?", "Top movers today", "How are markets today?"};
  return c;
}

// Honest notes that frame an answer: topics the data lacks, names it does not know.
std::string prefaceFor(const Understanding& u) {
  if (u.unsupportedTopics.empty()) return {};
  return "_I don't have " + joinList(u.unsupportedTopics) +
         " in Vask's local market data, so here is what the market data itself shows._\n\n";
}

std::string afterwordFor(const Understanding& u) {
  if (u.unknownTickers.empty()) return {};
  const bool one = u.unknownTickers.size() == 1;
  return "\n\n_" + joinList(u.unknownTickers) + (one ? " isn't" : " aren't") +
         " in the market universe I cover, so " + (one ? "it is" : "they are") + " left out._";
}

}  // namespace

Composition compose(const ComposeInput& in) {
  const Understanding& u = in.understanding;
  Composition c;
  switch (u.intent) {
    case Intent::Quote: c = composeQuote(in); break;
    case Intent::Analysis: c = composeAnalysis(in); break;
    case Intent::WhyMoving: c = composeWhyMoving(in); break;
    case Intent::Chart: c = composeChart(in); break;
    case Intent::Compare: c = composeCompare(in); break;
    case Intent::Movers: c = composeMovers(in); break;
    case Intent::Sector: c = composeSector(in); break;
    case Intent::MarketOverview: c = composeMarketOverview(in); break;
    case Intent::Capabilities:
    case Intent::Unknown: return composeSmallTalk(in);
  }
  if (c.text.empty()) {
    // Every tool failed: say so rather than inventing numbers.
    c.text = "I couldn't get the market data needed for this answer just now. Please try again in a moment.";
    c.confidence = "LOW";
    c.chartData = nullptr;
    return c;
  }
  c.text = prefaceFor(u) + c.text + afterwordFor(u);
  if (!c.confidence) {
    c.confidence = anyFailed(in.steps) || !u.unknownTickers.empty() || !u.unsupportedTopics.empty() ? "MODERATE"
                                                                                                    : "HIGH";
  }
  return c;
}

}  // namespace vask::assistant
