/*
 * Turns the executed tool steps and the parsed question into the assistant's reply text,
 * confidence and follow-up suggestions. compose() dispatches on the understood intent to one
 * writer per intent family. The writers read tool results through the shared lookups defined here
 * (output, num, str, has) and format prices, sessions and indicator readings with the other
 * helpers. Greetings and unanswerable questions go to a small-talk writer that describes what can
 * be asked. For data intents, compose() replaces an empty result with a data-unavailable message,
 * wraps other results with notes on unsupported topics and unknown tickers, and fills in
 * confidence when the writer left it unset.
 */
#include "assistant/composer.h"

#include <cmath>

#include "assistant/compose_parts.h"
#include "assistant/locale_text.h"
#include "assistant/text_util.h"

namespace vask::assistant {

namespace compose_parts {

// Scans the steps in execution order and returns the output of the first successful step whose
// tool matches any of the names. The order of the names gives no priority, so whichever matching
// step ran first wins. Failed steps are skipped even when they match. The pointer refers into
// steps and is valid only while steps lives.
const json* output(const std::vector<ExecutedStep>& steps, std::initializer_list<std::string_view> tools) {
  for (const auto& s : steps) {
    if (!s.outcome.ok) continue;
    for (auto t : tools)
      if (s.call.tool == t) return &s.outcome.output;
  }
  return nullptr;
}

// True as soon as one step failed; an empty step list counts as no failure.
bool anyFailed(const std::vector<ExecutedStep>& steps) {
  for (const auto& s : steps)
    if (!s.outcome.ok) return true;
  return false;
}

// Returns the value only when the key exists and holds a JSON number; a missing key, null, or a
// numeric string such as "1.5" all give the fallback.
double num(const json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// A key set to null counts as absent, which lets writers show a placeholder instead of a zero.
bool has(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && !it->is_null();
}

// Only JSON strings are returned; numbers and other types under the key give the fallback rather
// than being converted.
std::string str(const json& j, const char* key, std::string fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Symbols not in the universe fall back to two grouped decimals with no currency; known symbols
// use their own currency, decimal count and quote unit.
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

// Only the market state "REGULAR" means the session is running; every other state, including a
// missing one, names the session date instead. The words are English only.
std::string sessionWord(const json& quote) {
  const std::string state = str(quote, "marketState");
  if (state == "REGULAR") return "today";
  return "in the " + str(quote, "sessionDate") + " session";
}

// Checks run from the extremes inward, so their order matters: 72 is overbought, 60 positive
// momentum, 50 neutral, 40 soft momentum and 25 oversold. The 70 and 30 bounds are inclusive.
std::string rsiReading(double rsi) {
  if (rsi >= 70) return "overbought territory";
  if (rsi <= 30) return "oversold territory";
  if (rsi >= 55) return "positive momentum";
  if (rsi <= 45) return "soft momentum";
  return "neutral momentum";
}

// Strength comes from the absolute value and the sign is added separately: -0.5 gives "moderate
// negative", 0.75 gives "strong positive", and 0 counts as "weak positive".
std::string correlationReading(double c) {
  const double a = std::abs(c);
  std::string strength = a >= 0.7 ? "strong" : a >= 0.4 ? "moderate" : "weak";
  return strength + (c >= 0 ? " positive" : " negative");
}

}  // namespace compose_parts

using namespace compose_parts;

namespace {

// What the assistant can answer, for greetings and for questions it cannot.
std::string capabilitiesText(Lang lang) {
  return say(lang, {
      "I'm Vask's market analyst. I answer from Vask's own simulated market — US and international stocks, ETFs, "
      "indices, crypto, currencies and commodities, with its news, SEC filings, insider trades and macro calendar — and "
      "show each data call as I make it.\n\n"
      "You can ask me for:\n"
      "- **Quotes:** \"What's NVDA doing right now?\"\n"
      "- **Why something moves:** \"Why is TSLA down today?\"\n"
      "- **Comparisons:** \"Compare AAPL vs MSFT over 6 months\"\n"
      "- **Movers and sectors:** \"Top gainers today\", \"How is the tech sector doing?\"\n"
      "- **News and sentiment:** \"Latest news and sentiment on $SPY\"\n"
      "- **Filings and insiders:** \"Recent insider trades and 10-Q for META\"\n"
      "- **Macro and the Fed:** \"FOMC outlook and yield curve right now\"\n\n"
      "This data set has no earnings transcripts, options or dividends, so I can't answer questions about those.",
      "Soy el analista de mercado de Vask. Respondo con el mercado simulado de Vask — acciones de EE. UU. e "
      "internacionales, ETF, índices, cripto, divisas y materias primas, con sus noticias, presentaciones ante la SEC, "
      "operaciones de directivos y calendario macro — y muestro cada consulta de datos.\n\n"
      "Puedes pedirme:\n"
      "- **Cotizaciones:** \"¿Qué hace NVDA ahora mismo?\"\n"
      "- **Por qué se mueve algo:** \"¿Por qué baja TSLA hoy?\"\n"
      "- **Comparaciones:** \"Compara AAPL vs MSFT en 6 meses\"\n"
      "- **Movimientos y sectores:** \"Mayores subidas de hoy\"\n"
      "- **Noticias y sentimiento:** \"Noticias y sentimiento recientes de $SPY\"\n"
      "- **Presentaciones y directivos:** \"Operaciones de directivos y 10-Q recientes de META\"\n"
      "- **Macro y la Fed:** \"Perspectivas del FOMC y curva de tipos ahora\"\n\n"
      "Estos datos no incluyen transcripciones de resultados, opciones ni dividendos.",
      "Ich bin Vasks Marktanalyst. Ich antworte aus Vasks simuliertem Markt — US- und internationale Aktien, ETFs, "
      "Indizes, Krypto, Devisen und Rohstoffe, mit Nachrichten, SEC-Meldungen, Insider-Geschäften und Makrokalender — "
      "und zeige jede Datenabfrage an.\n\n"
      "Du kannst mich fragen nach:\n"
      "- **Kursen:** \"Was macht NVDA gerade?\"\n"
      "- **Kursbewegungen:** \"Warum fällt TSLA heute?\"\n"
      "- **Vergleichen:** \"Vergleiche AAPL und MSFT über 6 Monate\"\n"
      "- **Gewinnern und Sektoren:** \"Größte Gewinner heute\"\n"
      "- **Nachrichten und Stimmung:** \"Neueste Nachrichten und Stimmung zu $SPY\"\n"
      "- **Meldungen und Insidern:** \"Aktuelle Insider-Geschäfte und 10-Q von META\"\n"
      "- **Makro und Fed:** \"FOMC-Ausblick und Zinskurve jetzt\"\n\n"
      "Diese Daten enthalten keine Gesprächsprotokolle, Optionen oder Dividenden.",
      "Je suis l'analyste de marché de Vask. Je réponds à partir du marché simulé de Vask — actions américaines et "
      "internationales, ETF, indices, crypto, devises et matières premières, avec ses actualités, dépôts SEC, "
      "transactions d'initiés et calendrier macro — et j'affiche chaque requête de données.\n\n"
      "Vous pouvez me demander :\n"
      "- **Des cours :** « Que fait NVDA en ce moment ? »\n"
      "- **Pourquoi un titre bouge :** « Pourquoi TSLA baisse aujourd'hui ? »\n"
      "- **Des comparaisons :** « Compare AAPL et MSFT sur 6 mois »\n"
      "- **Les plus fortes variations et les secteurs :** « Plus fortes hausses du jour »\n"
      "- **Actualités et sentiment :** « Dernières actualités et sentiment sur $SPY »\n"
      "- **Dépôts et initiés :** « Transactions d'initiés et 10-Q récents de META »\n"
      "- **Macro et Fed :** « Perspectives du FOMC et courbe des taux »\n\n"
      "Ces données n'incluent ni transcriptions de résultats, ni options, ni dividendes."});
}

// Joins with commas and puts the localized "and" before the last item, with no comma there. One
// item stays as it is, ["A","B","C"] gives "A, B and C", and an empty list gives an empty string.
std::string joinList(Lang lang, const std::vector<std::string>& items) {
  std::string out;
  const std::string andWord = say(lang, {" and ", " y ", " und ", " et "});
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? andWord : ", ";
    out += items[i];
  }
  return out;
}

// The keys are the English topic names held in the understanding; any topic not listed here is
// passed through untranslated.
std::string topicName(Lang lang, const std::string& topic) {
  if (topic == "earnings reports") return say(lang, {"earnings reports", "informes de resultados", "Quartalsberichte", "publications de résultats"});
  if (topic == "options data") return say(lang, {"options data", "datos de opciones", "Optionsdaten", "données d'options"});
  if (topic == "dividends") return say(lang, {"dividends", "dividendos", "Dividenden", "dividendes"});
  if (topic == "congressional trades") return say(lang, {"congressional trades", "operaciones de congresistas", "Geschäfte von Abgeordneten", "transactions de parlementaires"});
  if (topic == "your portfolio") return say(lang, {"your portfolio", "tu cartera", "dein Portfolio", "votre portefeuille"});
  if (topic == "attached documents") return say(lang, {"attached documents", "documentos adjuntos", "angehängte Dokumente", "documents joints"});
  return topic;
}

std::vector<std::string> topicNames(Lang lang, const std::vector<std::string>& topics) {
  std::vector<std::string> out;
  for (const auto& t : topics) out.push_back(topicName(lang, t));
  return out;
}

// Answers greetings and capability questions with the capabilities text alone. For an Unknown
// intent it first adds one opening sentence, preferring unknown tickers over unsupported topics
// over a generic miss, and marks the answer LOW. For Capabilities the confidence stays unset,
// because compose() returns this result directly.
Composition composeSmallTalk(const ComposeInput& in) {
  const Understanding& u = in.understanding;
  const Lang lang = in.lang;
  Composition c;
  std::string opening;
  if (u.intent == Intent::Unknown) {
    if (!u.unknownTickers.empty()) {
      std::vector<std::string> bold;
      // Each ticker is bolded before joining, so the markup wraps each name rather than the whole
      // list.
      for (const auto& t : u.unknownTickers) bold.push_back("**" + t + "**");
      // Singular versus plural changes only the English ending; the other languages use a singular
      // form for any count.
      const bool one = u.unknownTickers.size() == 1;
      opening = say(lang, {"I couldn't find ", "No encontré ", "Ich konnte ", "Je n'ai pas trouvé "}) + joinList(lang, bold) +
                say(lang, {std::string(" in the market universe I cover, so I can't quote ") + (one ? "it." : "them."),
                           " en el universo de mercado que cubro, así que no puedo cotizarlo.",
                           " im abgedeckten Marktuniversum nicht finden, daher kann ich keinen Kurs nennen.",
                           " dans l'univers de marché que je couvre, je ne peux donc pas le coter."});
    } else if (!u.unsupportedTopics.empty()) {
      opening = say(lang, {"I don't have ", "No tengo ", "Ich habe keine ", "Je n'ai pas de "}) +
                joinList(lang, topicNames(lang, u.unsupportedTopics)) +
                say(lang, {" in Vask's local market data, so I can't answer that reliably.",
                           " en los datos de mercado locales de Vask, así que no puedo responder con fiabilidad.",
                           " in Vasks lokalen Marktdaten, daher kann ich das nicht verlässlich beantworten.",
                           " dans les données de marché locales de Vask, je ne peux donc pas répondre de façon fiable."});
    } else {
      opening = say(lang, {"I couldn't match that question to the market data I work with.",
                           "No pude relacionar esa pregunta con los datos de mercado con los que trabajo.",
                           "Ich konnte die Frage keinen meiner Marktdaten zuordnen.",
                           "Je n'ai pas pu relier cette question aux données de marché dont je dispose."});
    }
    opening += "\n\n";
    c.confidence = "LOW";
  }
  c.text = opening + capabilitiesText(lang);
  c.suggestions = {say(lang, {"What's NVDA doing right now?", "¿Qué hace NVDA ahora mismo?", "Was macht NVDA gerade?", "Que fait NVDA en ce moment ?"}),
                   say(lang, {"Top movers today", "Mayores movimientos de hoy", "Größte Bewegungen heute", "Plus fortes variations du jour"}),
                   say(lang, {"How are markets today?", "¿Cómo van los mercados hoy?", "Wie laufen die Märkte heute?", "Comment vont les marchés aujourd'hui ?"})};
  return c;
}

// Honest notes that frame an answer: topics the data lacks, names it does not know.
std::string prefaceFor(const Understanding& u, Lang lang) {
  // Nothing is added unless some topic was unsupported. The note is italic Markdown and ends with
  // a blank line, so the answer starts a new paragraph.
  if (u.unsupportedTopics.empty()) return {};
  return "_" + say(lang, {"I don't have ", "No tengo ", "Ich habe keine ", "Je n'ai pas de "}) +
         joinList(lang, topicNames(lang, u.unsupportedTopics)) +
         say(lang, {" in Vask's local market data, so here is what the market data itself shows._\n\n",
                    " en los datos locales de Vask; esto es lo que muestran los datos de mercado._\n\n",
                    " in Vasks lokalen Daten; das zeigen die Marktdaten selbst._\n\n",
                    " dans les données locales de Vask ; voici ce que montrent les données de marché._\n\n"});
}

std::string afterwordFor(const Understanding& u, Lang lang) {
  // Lists the unknown tickers after the answer, in italics and without bold, and only when there
  // are any.
  if (u.unknownTickers.empty()) return {};
  const bool one = u.unknownTickers.size() == 1;
  std::vector<std::string> names(u.unknownTickers.begin(), u.unknownTickers.end());
  return "\n\n_" + joinList(lang, names) +
         say(lang, {std::string(one ? " isn't" : " aren't") + " in the market universe I cover, so " + (one ? "it is" : "they are") + " left out._",
                    " no está en el universo de mercado que cubro, así que queda fuera._",
                    " ist nicht im abgedeckten Marktuniversum und bleibt daher außen vor._",
                    " ne fait pas partie de l'univers couvert et est donc laissé de côté._"});
}

}  // namespace

// The switch sends each data intent to its writer. Capabilities and Unknown return straight from
// the small-talk writer, so they never get the preface, the afterword or the confidence default
// below.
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
    case Intent::News: c = composeNews(in); break;
    case Intent::Filings: c = composeFilings(in); break;
    case Intent::Macro: c = composeMacro(in); break;
    case Intent::Capabilities:
    case Intent::Unknown: return composeSmallTalk(in);
  }
  // Empty text means the writer found none of the outputs it needs. Any chart data it may have set
  // is dropped as well, so no chart appears without text.
  if (c.text.empty()) {
    // Every tool failed: say so rather than inventing numbers.
    c.text = say(in.lang, {"I couldn't get the market data needed for this answer just now. Please try again in a moment.",
                           "Ahora mismo no pude obtener los datos de mercado necesarios. Inténtalo de nuevo en un momento.",
                           "Die nötigen Marktdaten waren gerade nicht verfügbar. Bitte versuche es gleich noch einmal.",
                           "Je n'ai pas pu obtenir les données de marché nécessaires. Réessayez dans un instant."});
    c.confidence = "LOW";
    c.chartData = nullptr;
    return c;
  }
  // The preface goes before the writer's text and the afterword after it, so an unsupported topic
  // is noted at the top and unknown tickers at the bottom.
  c.text = prefaceFor(u, in.lang) + c.text + afterwordFor(u, in.lang);
  // A confidence chosen by a writer is kept. Otherwise any failed step, unknown ticker or
  // unsupported topic lowers it to MODERATE, else it is HIGH; for example, all steps succeeding
  // but one ticker not found gives MODERATE.
  if (!c.confidence) {
    c.confidence = anyFailed(in.steps) || !u.unknownTickers.empty() || !u.unsupportedTopics.empty() ? "MODERATE"
                                                                                                    : "HIGH";
  }
  return c;
}

}  // namespace vask::assistant
