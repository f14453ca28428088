// Writers for answers about one or a few assets: quote, analysis, why it moves, chart, comparison.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assistant/charts.h"
#include "assistant/compose_parts.h"
#include "assistant/locale_text.h"
#include "assistant/text_util.h"

namespace vask::assistant::compose_parts {

namespace {

// Takes characters 11 to 15 of an ISO-style timestamp (the HH:MM after the date and the 'T').
// Anything shorter than 16 characters reads as "now".
std::string clockOf(const json& quote) {
  const std::string asOf = str(quote, "asOf");
  return asOf.size() >= 16 ? asOf.substr(11, 5) + " UTC" : "now";
}

// English only; `sessionLineIn` calls it for Lang::En. Any market state other than REGULAR, PRE or
// POST is told as closed, with the price as that session date's close.
std::string sessionLine(const json& q) {
  const std::string state = str(q, "marketState");
  std::string line;
  if (state == "REGULAR") {
    line = "The " + str(q, "exchange") + " session is open";
  } else if (state == "PRE" || state == "POST") {
    line = std::string("The regular session is closed (") + (state == "PRE" ? "pre-market" : "after-hours") + " trading)";
  } else {
    line = "The " + str(q, "exchange") + " session is closed; the price is the " + str(q, "sessionDate") + " close";
  }
  return line + ". Figures are from Vask's simulated market as of " + clockOf(q) + ".";
}

// Empty when the quote has no volume, and the caller then drops the row. The ratio is added only
// when the average is positive, which also avoids a division by zero. For example, 30M against a
// 20M average appends " (1.50× the 20-day average)"; the opening parenthesis is part of that
// concatenation.
std::string volumeLine(const json& q, Lang lang) {
  if (!has(q, "volume")) return {};
  std::string s = compactNumber(num(q, "volume"), lang);
  if (num(q, "averageVolume") > 0)
    s += " (" + grouped(num(q, "volume") / num(q, "averageVolume"), 2, lang) +
         say(lang, {"× the 20-day average)", "× la media de 20 días)", "× des 20-Tage-Durchschnitts)", "× la moyenne sur 20 jours)"});
  return s;
}

// "NVDA trades above its 50-day average ($120.00)" in the language.
std::string averageLine(Lang lang, const std::string& sym, bool above, int days, const std::string& level) {
  const std::string n = std::to_string(days);
  // Lang::En breaks out to the shared English return below the switch.
  switch (lang) {
    case Lang::Es:
      return sym + " cotiza " + (above ? "por encima" : "por debajo") + " de su media de " + n + " días (" + level + ")";
    case Lang::De: return sym + " notiert " + (above ? "über" : "unter") + " seinem " + n + "-Tage-Durchschnitt (" + level + ")";
    case Lang::Fr:
      return sym + " se traite " + (above ? "au-dessus" : "en dessous") + " de sa moyenne sur " + n + " jours (" + level + ")";
    case Lang::En: break;
  }
  return sym + " trades " + (above ? "above" : "below") + " its " + n + "-day average (" + level + ")";
}

// A one-line read of the technicals for the quote and chart answers.
std::string technicalLine(const ComposeInput& in, const json& t) {
  const Lang lang = in.lang;
  const std::string sym = str(t, "symbol");
  std::string line;
  // The 50-day average is preferred and the 20-day one is used only without it. A price equal to
  // the average counts as above.
  if (has(t, "sma50")) {
    line = averageLine(lang, sym, num(t, "price") >= num(t, "sma50"), 50, money(in.universe, sym, num(t, "sma50"), lang));
  } else if (has(t, "sma20")) {
    line = averageLine(lang, sym, num(t, "price") >= num(t, "sma20"), 20, money(in.universe, sym, num(t, "sma20"), lang));
  }
  // The RSI is rounded to a whole number. It opens the sentence with the symbol when no average
  // line came first, and otherwise joins it as a trailing clause.
  if (has(t, "rsi14")) {
    char rsi[16];
    std::snprintf(rsi, sizeof rsi, "%.0f", num(t, "rsi14"));
    const bool alone = line.empty();
    line += alone ? sym + say(lang, {" has a 14-day RSI of ", " tiene un RSI de 14 días de ", " hat einen 14-Tage-RSI von ",
                                     " a un RSI à 14 jours de "})
                  : say(lang, {" with a 14-day RSI of ", ", con un RSI de 14 días de ", ", mit einem 14-Tage-RSI von ",
                               ", avec un RSI à 14 jours de "});
    line += std::string(rsi) + " (" + rsiReading(num(t, "rsi14"), lang) + ")";
  }
  // Stays empty, with no full stop, when the summary has neither average nor RSI, so callers can
  // append it unconditionally.
  return line.empty() ? line : line + ".";
}

// Every wording is built first in the chosen language, then each intent picks three. Intents not
// listed get the generic quote, movers and markets prompts.
std::vector<std::string> assetSuggestions(const std::string& sym, Intent intent, Lang lang) {
  const std::string why = say(lang, {"Why is " + sym + " moving today?", "¿Por qué se mueve " + sym + " hoy?",
                                     "Warum bewegt sich " + sym + " heute?", "Pourquoi " + sym + " bouge aujourd'hui ?"});
  const std::string chart6m = say(lang, {"Chart " + sym + " over 6 months", "Gráfico de " + sym + " en 6 meses",
                                         "Chart von " + sym + " über 6 Monate", "Graphique de " + sym + " sur 6 mois"});
  const std::string chart1y = say(lang, {"Chart " + sym + " over 1 year", "Gráfico de " + sym + " en 1 año",
                                         "Chart von " + sym + " über 1 Jahr", "Graphique de " + sym + " sur 1 an"});
  const std::string peers = say(lang, {"Compare " + sym + " with its peers", "Compara " + sym + " con sus comparables",
                                       "Vergleiche " + sym + " mit seinen Wettbewerbern", "Compare " + sym + " à ses pairs"});
  const std::string tech = say(lang, {"Analyze " + sym + " technicals", "Analiza los técnicos de " + sym,
                                      "Analysiere die Technik von " + sym, "Analyse technique de " + sym});
  const std::string movers = say(lang, {"Top movers today", "Mayores movimientos de hoy", "Größte Bewegungen heute",
                                        "Plus fortes variations du jour"});
  const std::string news = say(lang, {"Latest news and sentiment on " + sym, "Noticias y sentimiento recientes de " + sym,
                                      "Neueste Nachrichten und Stimmung zu " + sym, "Dernières actualités et sentiment sur " + sym});
  switch (intent) {
    case Intent::Quote: return {why, chart6m, news};
    case Intent::Analysis: return {peers, chart1y, why};
    case Intent::WhyMoving: return {tech, news, movers};
    case Intent::Chart: return {tech, why, peers};
    default:
      return {say(lang, {"What's " + sym + " doing right now?", "¿Qué hace " + sym + " ahora mismo?", "Was macht " + sym + " gerade?",
                         "Que fait " + sym + " en ce moment ?"}),
              movers,
              say(lang, {"How are markets today?", "¿Cómo van los mercados hoy?", "Wie laufen die Märkte heute?",
                         "Comment vont les marchés aujourd'hui ?"})};
  }
}

// The session's headlines about `sym`, numbered as the answer's sources list them (news comes first there),
// or a plain statement that there were none; the breakdown above stands on prices either way.
std::string sessionHeadlines(Lang lang, const std::string& sym, const json* news) {
  // A null pointer means the news tool's output is absent; that case gets its own wording,
  // different from a session with no headlines.
  if (!news)
    return say(lang, {"\nI couldn't read the news for " + sym + ", so this breakdown comes from prices and volume alone.",
                      "\nNo pude leer las noticias de " + sym + ", así que este desglose sale solo de precios y volumen.",
                      "\nDie Nachrichten zu " + sym + " waren nicht lesbar, daher beruht diese Aufschlüsselung allein auf Kursen und Volumen.",
                      "\nJe n'ai pas pu lire les actualités de " + sym + " : cette analyse repose uniquement sur les cours et les volumes."});
  const std::string day = str(*news, "sessionDate");
  const json& items = (*news)["items"];
  if (items.empty())
    return say(lang, {"\nNo headline about " + sym + " was published for the " + day +
                          " session, so this breakdown comes from prices and volume alone.",
                      "\nNo se publicó ningún titular sobre " + sym + " para la sesión del " + day +
                          ", así que este desglose sale solo de precios y volumen.",
                      "\nZur Sitzung vom " + day + " erschien keine Schlagzeile zu " + sym +
                          ", daher beruht diese Aufschlüsselung allein auf Kursen und Volumen.",
                      "\nAucun titre sur " + sym + " n'a été publié pour la séance du " + day +
                          " : cette analyse repose uniquement sur les cours et les volumes."});
  std::string t = say(lang, {"\n**Headlines behind the move** (" + day + " session)\n\n",
                             "\n**Titulares detrás del movimiento** (sesión del " + day + ")\n\n",
                             "\n**Schlagzeilen hinter der Bewegung** (Sitzung vom " + day + ")\n\n",
                             "\n**Titres derrière le mouvement** (séance du " + day + ")\n\n"});
  // The numbers start at 1 and the list stops after six items. The bracketed number repeats k, so
  // a headline's position matches its number in the answer's sources.
  int k = 1;
  for (const auto& item : items) {
    if (k > 6) break;
    // Keeps "YYYY-MM-DDTHH:MM" and replaces the separator at index 10 with a space.
    std::string at = str(item, "publishedAt").substr(0, 16);
    if (at.size() > 10) at[10] = ' ';
    t += std::to_string(k) + ". **" + str(item, "headline") + "** — " + str(item, "source") + ", " + at + " UTC [" +
         std::to_string(k) + "]\n";
    ++k;
  }
  return t;
}

}  // namespace

// A yield's move is told in basis points (hundredths of a percentage point), not as a percent of itself.
bool isYield(const json& quote) { return str(quote, "unit") == "percent"; }
std::string yieldMove(Lang lang, double changePoints) {
  if (std::abs(changePoints) < 0.0005) return say(lang, {"flat", "sin cambios", "unverändert", "stable"});
  const std::string bp = grouped(std::abs(changePoints) * 100, 1, lang) + say(lang, {" bp", " pb", " Bp", " pb"});
  return say(lang, {changePoints > 0 ? "up " : "down ", changePoints > 0 ? "sube " : "baja ", changePoints > 0 ? "steigt um " : "fällt um ",
                    changePoints > 0 ? "en hausse de " : "en baisse de "}) + bp;
}

// Only a REGULAR session reads as "today". Otherwise the session date is named; only English adds
// the trailing " session" word.
std::string sessionWordIn(Lang lang, const json& q) {
  if (str(q, "marketState") == "REGULAR") return say(lang, {"today", "hoy", "heute", "aujourd'hui"});
  return say(lang, {"in the ", "en la sesión del ", "in der Sitzung vom ", "lors de la séance du "}) + str(q, "sessionDate") +
         say(lang, {" session", "", "", ""});
}

// The empty English entries in the `say` calls below are never used, because English returned on
// the first line.
std::string sessionLineIn(Lang lang, const json& q) {
  if (lang == Lang::En) return sessionLine(q);
  const std::string state = str(q, "marketState");
  std::string line;
  if (state == "REGULAR") {
    line = say(lang, {"", "La sesión de ", "Der Handel an der ", "La séance de "}) + str(q, "exchange") +
           say(lang, {"", " está abierta", " läuft", " est ouverte"});
  } else if (state == "PRE" || state == "POST") {
    line = state == "PRE" ? say(lang, {"", "La sesión regular está cerrada (preapertura)", "Der reguläre Handel ist geschlossen (Vorbörse)",
                                       "La séance régulière est fermée (pré-marché)"})
                          : say(lang, {"", "La sesión regular está cerrada (después del cierre)",
                                       "Der reguläre Handel ist geschlossen (Nachbörse)", "La séance régulière est fermée (après-bourse)"});
  } else {
    line = say(lang, {"", "La sesión de ", "Der Handel an der ", "La séance de "}) + str(q, "exchange") +
           say(lang, {"", " está cerrada; el precio es el cierre del ", " ist geschlossen; der Kurs ist der Schluss vom ",
                      " est fermée ; le cours est la clôture du "}) + str(q, "sessionDate");
  }
  return line + say(lang, {"", ". Datos del mercado simulado de Vask a las ", ". Daten aus Vasks simuliertem Markt, Stand ",
                           ". Données du marché simulé de Vask à "}) + clockOf(q) + ".";
}

// Uses the first quote-like output among the four quote tools and returns an empty Composition
// when none ran. The later history, technical and chart parts are each optional.
Composition composeQuote(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  if (!q) return c;
  const std::string sym = str(*q, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v, lang); };
  const bool yield = isYield(*q);
  // The change is shown with at least two decimals, or with more when the universe lists the
  // symbol with more price decimals; an unknown symbol gets two.
  const int decimals = std::max(2, in.universe.find(sym) ? in.universe.find(sym)->priceDecimals : 2);
  // A yield's move is given in basis points, with no percent or absolute change in brackets.
  std::string t = titled(*q) + say(lang, {" is at **", " cotiza a **", " steht bei **", " est à **"}) + m(num(*q, "price")) + "**, " +
                  (yield ? yieldMove(lang, num(*q, "change"))
                         : directionIn(lang, num(*q, "changePercent")) + " (" + signedNumber(num(*q, "change"), decimals, lang) + ")") +
                  " " + sessionWordIn(lang, *q) + ".\n\n";
  t += "| " + say(lang, {"Metric", "Dato", "Kennzahl", "Indicateur"}) + " | " + say(lang, {"Value", "Valor", "Wert", "Valeur"}) + " |\n|---|---|\n";
  t += "| " + say(lang, {"Open", "Apertura", "Eröffnung", "Ouverture"}) + " | " + m(num(*q, "open")) + " |\n";
  t += "| " + say(lang, {"Day range", "Rango del día", "Tagesspanne", "Fourchette du jour"}) + " | " + m(num(*q, "low")) + " – " + m(num(*q, "high")) + " |\n";
  t += "| " + say(lang, {"Previous close", "Cierre anterior", "Vortagesschluss", "Clôture précédente"}) + " | " + m(num(*q, "previousClose")) + " |\n";
  t += "| " + say(lang, {"52-week range", "Rango de 52 semanas", "52-Wochen-Spanne", "Fourchette sur 52 semaines"}) + " | " +
       m(num(*q, "week52Low")) + " – " + m(num(*q, "week52High")) + " |\n";
  if (auto v = volumeLine(*q, lang); !v.empty()) t += "| " + say(lang, {"Volume", "Volumen", "Volumen", "Volume"}) + " | " + v + " |\n";
  if (has(*q, "marketCap"))
    t += "| " + say(lang, {"Market value", "Capitalización", "Marktwert", "Capitalisation"}) + " | " +
         compactMoney(num(*q, "marketCap"), str(*q, "currency"), lang) + " |\n";
  // Any extended-hours session other than "pre" is labelled after-hours.
  if (has(*q, "extendedHours")) {
    const json& e = (*q)["extendedHours"];
    t += "| " + (str(e, "session") == "pre" ? say(lang, {"Pre-market", "Preapertura", "Vorbörse", "Pré-marché"})
                                            : say(lang, {"After hours", "Después del cierre", "Nachbörse", "Après-bourse"})) +
         " | " + m(num(e, "price")) + " (" + signedPercent(num(e, "changePercent"), 2, lang) + ") |\n";
  }
  t += "\n";
  // This sentence needs the history summary. For a yield, the move is the points between the first
  // and last close, not a percent.
  if (const json* h = output(in.steps, {"get_historical_bars"}); h && has(*h, "summary")) {
    const json& s = (*h)["summary"];
    const std::string move = yield ? yieldMove(lang, num(s, "lastClose") - num(s, "firstClose")) : directionIn(lang, num(s, "changePercent"));
    t += say(lang, {"Over the last ", "En el último periodo de ", "In den letzten ", "Sur les derniers "}) + str(*h, "range") + " " + sym +
         say(lang, {" is ", ": ", ": ", " : "}) + move + say(lang, {", trading between ", ", entre ", ", zwischen ", ", entre "}) +
         m(num(s, "low")) + say(lang, {" and ", " y ", " und ", " et "}) + m(num(s, "high")) + ". ";
  }
  if (const json* tech = output(in.steps, {"get_technical_summary"})) t += technicalLine(in, *tech) + " ";
  t += sessionLineIn(lang, *q);
  c.text = t;
  // A chart is attached only when the history has bars.
  if (const json* h = output(in.steps, {"get_historical_bars"}); h && !(*h)["bars"].empty()) c.chartData = candlestickChart(*h, *q);
  c.suggestions = assetSuggestions(sym, Intent::Quote, in.lang);
  return c;
}

// Needs a history output with a summary, and returns empty without one; the quote is optional and
// only adds the "Latest" line.
Composition composeChart(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* h = output(in.steps, {"get_historical_bars"});
  if (!h || !has(*h, "summary")) return c;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  const json& s = (*h)["summary"];
  const std::string sym = str(*h, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v, lang); };
  // Where the extremes were.
  std::string highDate, lowDate;
  double hi = -1e300, lo = 1e300;
  // The strict comparisons keep the earliest date when several bars tie at the high or the low.
  for (const auto& b : (*h)["bars"]) {
    if (num(b, "high") > hi) hi = num(b, "high"), highDate = str(b, "date");
    if (num(b, "low") < lo) lo = num(b, "low"), lowDate = str(b, "date");
  }
  const std::string range = str(*h, "range");
  const std::string sessions = std::to_string(s.value("sessions", 0));
  std::string t = say(lang, {"Here is **", "Así ha evolucionado **", "So entwickelte sich **", "Voici **"}) + str(*h, "name") + " (" + sym +
                  ")**" + say(lang, {" over the last ", " en el último periodo de ", " in den letzten ", " sur les derniers "}) + range +
                  say(lang, {": ", ": ", ": ", " : "}) + m(num(s, "firstClose")) + " → " + m(num(s, "lastClose")) + " (" +
                  signedPercent(num(s, "changePercent"), 2, lang) + ")" +
                  say(lang, {" across ", " en ", " über ", " sur "}) + sessions +
                  say(lang, {" sessions", " sesiones", " Handelstage", " séances"}) + ".\n\n";
  t += say(lang, {"- **Range:** low ", "- **Rango:** mínimo ", "- **Spanne:** Tief ", "- **Fourchette :** plus bas "}) + m(lo) + " (" + lowDate +
       say(lang, {") to high ", ") a máximo ", ") bis Hoch ", ") à plus haut "}) + m(hi) + " (" + highDate + ").\n";
  if (q)
    t += say(lang, {"- **Latest:** ", "- **Último:** ", "- **Zuletzt:** ", "- **Dernier :** "}) + m(num(*q, "price")) + ", " +
         directionIn(lang, num(*q, "changePercent")) + " " + sessionWordIn(lang, *q) + ".\n";
  if (const json* tech = output(in.steps, {"get_technical_summary"}))
    t += say(lang, {"- **Trend:** ", "- **Tendencia:** ", "- **Trend:** ", "- **Tendance :** "}) + technicalLine(in, *tech) + "\n";
  // The answer describes the figures only: whether a chart is drawn is the client's affair.
  const json chart = candlestickChart(*h, q ? *q : json::object());
  c.text = t;
  c.chartData = chart;
  c.suggestions = assetSuggestions(sym, Intent::Chart, in.lang);
  return c;
}

namespace {
// Trend values other than these three are passed through untranslated.
std::string trendWord(Lang lang, const std::string& trend) {
  if (trend == "uptrend") return say(lang, {"uptrend", "alcista", "Aufwärtstrend", "haussière"});
  if (trend == "downtrend") return say(lang, {"downtrend", "bajista", "Abwärtstrend", "baissière"});
  if (trend == "mixed") return say(lang, {"mixed", "mixta", "gemischt", "mitigée"});
  return trend;
}
}  // namespace

// Needs a quote output and returns empty without one. DeepResearch mode uses a top-level heading
// and adds the relative-performance, sector, market and what-to-watch sections, each only when its
// tool output is present.
Composition composeAnalysis(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  const json* tech = output(in.steps, {"get_technical_summary"});
  if (!q) return c;
  const std::string sym = str(*q, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v, lang); };
  const auto pct = [&](double v) { return signedPercent(v, 2, lang); };
  const bool research = in.mode == AnswerMode::DeepResearch;
  const json* h = output(in.steps, {"get_historical_bars"});

  std::string t = std::string(research ? "# " : "## ") + str(*q, "name") + " (" + sym + ")\n\n";
  t += say(lang, {"**Price:** ", "**Precio:** ", "**Kurs:** ", "**Cours :** "}) + m(num(*q, "price")) + ", " +
       directionIn(lang, num(*q, "changePercent")) + " " + sessionWordIn(lang, *q);
  if (h && has(*h, "summary"))
    t += "; " + directionIn(lang, num((*h)["summary"], "changePercent")) + say(lang, {" over ", " en ", " über ", " sur "}) + str(*h, "range");
  t += ".\n\n";
  // A missing sector or industry prints as "—"; country and market value are added only when
  // present.
  if (const json* p = output(in.steps, {"get_company_profile"})) {
    t += say(lang, {"**Profile:** ", "**Perfil:** ", "**Profil:** ", "**Profil :** "}) + str(*p, "sector", "—") + " · " +
         str(*p, "industry", "—") + say(lang, {", listed on ", ", cotiza en ", ", notiert an der ", ", coté sur "}) + str(*p, "exchange");
    if (has(*p, "country")) t += " (" + str(*p, "country") + ")";
    if (has(*p, "marketCap"))
      t += say(lang, {"; market value ", "; capitalización ", "; Marktwert ", " ; capitalisation "}) +
           compactMoney(num(*p, "marketCap"), str(*p, "currency"), lang);
    t += ".\n\n";
  }
  if (tech) {
    const double p = num(*tech, "price");
    t += say(lang, {"**Trend and momentum**", "**Tendencia e impulso**", "**Trend und Momentum**", "**Tendance et dynamique**"}) + "\n";
    std::string trend = str(*tech, "trend", "mixed");
    t += say(lang, {"- Trend: **", "- Tendencia: **", "- Trend: **", "- Tendance : **"}) + trendWord(lang, trend) + "**";
    std::vector<std::string> vs;
    for (const char* k : {"sma20", "sma50", "sma200"}) {
      if (!has(*tech, k)) continue;
      // Pointer arithmetic skips the "sma" prefix, so "sma200" gives the label "SMA200".
      const std::string label = std::string("SMA") + (k + 3);
      vs.push_back((p >= num(*tech, k) ? say(lang, {"above ", "por encima de la ", "über ", "au-dessus de la "})
                                       : say(lang, {"below ", "por debajo de la ", "unter ", "sous la "})) +
                   label + " (" + m(num(*tech, k)) + ")");
    }
    if (!vs.empty()) {
      t += say(lang, {" — price is ", " — el precio está ", " — der Kurs liegt ", " — le cours est "});
      for (std::size_t i = 0; i < vs.size(); ++i) t += (i ? ", " : "") + vs[i];
    }
    t += ".\n";
    if (has(*tech, "rsi14"))
      t += "- RSI(14) " + grouped(num(*tech, "rsi14"), 1, lang) + ": " + rsiReading(num(*tech, "rsi14"), lang) + ".\n";
    if (has(*tech, "volatility30d")) {
      const std::string vol = percent(num(*tech, "volatility30d"), 1, lang);
      t += say(lang, {"- 30-day volatility: ", "- Volatilidad a 30 días: ", "- 30-Tage-Volatilität: ", "- Volatilité sur 30 jours : "}) + vol +
           say(lang, {" annualised.\n", " anualizada.\n", " annualisiert.\n", " annualisée.\n"});
    }
    // Support and resistance are printed whether or not the summary has them; a missing value
    // reads as 0 through `num`.
    t += say(lang, {"- Support near ", "- Soporte cerca de ", "- Unterstützung bei ", "- Support vers "}) + m(num(*tech, "support20d")) +
         say(lang, {", resistance near ", ", resistencia cerca de ", ", Widerstand bei ", ", résistance vers "}) +
         m(num(*tech, "resistance20d")) +
         say(lang, {" (20-session range).\n\n", " (rango de 20 sesiones).\n\n", " (Spanne von 20 Handelstagen).\n\n",
                    " (fourchette sur 20 séances).\n\n"});
    std::vector<std::string> rets;
    // The history window already gave its own return above; the others complete the picture.
    const std::string window = h ? str(*h, "range") : std::string();
    // The return matching the history window is skipped because the price line already gave it.
    // For example, a "3M" window drops return3m and keeps 1M and 1Y.
    for (auto [k, label] : {std::pair{"return1m", "1M"}, {"return3m", "3M"}, {"return1y", "1Y"}})
      if (has(*tech, k) && window != label) rets.push_back(std::string(label) + " " + pct(num(*tech, k)));
    if (!rets.empty()) {
      t += say(lang, {"**Returns:** ", "**Rentabilidades:** ", "**Renditen:** ", "**Performances :** "});
      for (std::size_t i = 0; i < rets.size(); ++i) t += (i ? " · " : "") + rets[i];
      t += "\n\n";
    }
  }

  if (research) {
    if (const json* cmp = output(in.steps, {"get_compare_stocks"})) {
      t += say(lang, {"## Relative performance", "## Rendimiento relativo", "## Relative Wertentwicklung", "## Performance relative"}) + "\n\n";
      const std::string range = str(*cmp, "range");
      for (const auto& r : (*cmp)["rows"]) {
        const json& mt = r["metrics"];
        t += "- **" + str(r, "symbol") + "** (" + str(r, "name") + "): " + range + " " + pct(num(mt, "periodReturn")) +
             say(lang, {", volatility ", ", volatilidad ", ", Volatilität ", ", volatilité "}) + percent(num(mt, "volatility"), 1, lang) +
             say(lang, {", max drawdown ", ", caída máxima ", ", maximaler Rückgang ", ", baisse maximale "}) + pct(num(mt, "maxDrawdown")) + "\n";
      }
      t += "\n";
    }
    // Sector context is written only when the output names a single sector, not for the
    // all-sectors table.
    if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && has(*sec, "sector")) {
      const std::string sector = str(*sec, "sector");
      const std::string up = std::to_string(sec->value("advancers", 0)), members = std::to_string(sec->value("members", 0));
      const std::string avg = pct(num(*sec, "averageChangePercent")), market = pct(num(*sec, "marketChangePercent"));
      t += say(lang, {"## Sector context", "## Contexto sectorial", "## Branchenumfeld", "## Contexte sectoriel"}) + "\n\n";
      switch (lang) {
        case Lang::Es:
          t += "Las acciones de " + sector + " promedian " + avg + " hoy (" + up + " de " + members +
               " al alza) frente a una media del mercado de " + market + ".\n\n";
          break;
        case Lang::De:
          t += "Aktien aus " + sector + " liegen heute im Schnitt bei " + avg + " (" + up + " von " + members +
               " im Plus), der Markt im Schnitt bei " + market + ".\n\n";
          break;
        case Lang::Fr:
          t += "Les actions du secteur " + sector + " affichent en moyenne " + avg + " aujourd'hui (" + up + " sur " + members +
               " en hausse) contre une moyenne de marché de " + market + ".\n\n";
          break;
        case Lang::En:
          t += sector + " stocks average " + avg + " today (" + up + " of " + members + " up) against a market average of " + market + ".\n\n";
          break;
      }
    }
    // The first overview row is taken as the lead index, with breadth counts that default to 0.
    if (const json* ov = output(in.steps, {"get_market_overview"}); ov && !(*ov)["rows"].empty()) {
      const json& lead = (*ov)["rows"][0];
      t += say(lang, {"## Market backdrop", "## Contexto de mercado", "## Marktumfeld", "## Toile de fond du marché"}) + "\n\n" +
           str(lead, "name") + " " + pct(num(lead, "changePercent")) +
           say(lang, {"; breadth ", "; amplitud: ", "; Marktbreite: ", " ; étendue : "}) +
           std::to_string((*ov)["breadth"].value("advancers", 0)) + say(lang, {" up / ", " al alza / ", " im Plus / ", " en hausse / "}) +
           std::to_string((*ov)["breadth"].value("decliners", 0)) + say(lang, {" down", " a la baja", " im Minus", " en baisse"}) + ".\n\n";
    }
  }

  if (tech) {
    const double p = num(*tech, "price");
    const double res = num(*tech, "resistance20d"), sup = num(*tech, "support20d");
    const std::string trend = str(*tech, "trend", "mixed");
    std::string take =
        trend == "uptrend"
            ? say(lang, {"The trend is intact and momentum supports it", "La tendencia sigue intacta y el impulso la respalda",
                         "Der Trend ist intakt und das Momentum stützt ihn", "La tendance est intacte et la dynamique la soutient"})
        : trend == "downtrend"
            ? say(lang, {"The trend is down and the price sits under its averages",
                         "La tendencia es bajista y el precio está por debajo de sus medias",
                         "Der Trend zeigt nach unten und der Kurs liegt unter seinen Durchschnitten",
                         "La tendance est baissière et le cours reste sous ses moyennes"})
            : say(lang, {"The signals are mixed, with no clear trend", "Las señales son mixtas, sin una tendencia clara",
                         "Die Signale sind gemischt, ohne klaren Trend", "Les signaux sont mitigés, sans tendance claire"});
    // The gap is the price's distance below resistance as a percent of resistance. With resistance
    // 200 and price 190 the gap is 5.0%. A gap under 0.05, including a price above resistance,
    // reads as sitting at the high. A resistance of 0 skips the clause.
    if (res > 0) {
      const double gap = (res - p) / res * 100;
      take += gap < 0.05 ? say(lang, {"; the price sits at its 20-session high", "; el precio está en su máximo de 20 sesiones",
                                      "; der Kurs steht auf seinem 20-Tage-Hoch", " ; le cours est à son plus haut sur 20 séances"})
                         : say(lang, {"; the price is ", "; el precio está un ", "; der Kurs liegt ", " ; le cours est "}) +
                               percent(gap, 1, lang) +
                               say(lang, {" below its 20-session high", " por debajo de su máximo de 20 sesiones",
                                          " unter seinem 20-Tage-Hoch", " sous son plus haut sur 20 séances"});
    }
    t += say(lang, {"**Takeaway:** ", "**Conclusión:** ", "**Fazit:** ", "**À retenir :** "}) + take + ".";
    // The trader persona gets support and resistance levels. The pm persona gets a daily swing
    // derived from annual volatility divided by √252, so 32% annualised gives about 2.0% a day.
    if (in.persona == std::optional<std::string>("trader"))
      t += say(lang, {"\n\n**Levels:** support ", "\n\n**Niveles:** soporte ", "\n\n**Marken:** Unterstützung ", "\n\n**Niveaux :** support "}) +
           m(sup) + say(lang, {", resistance ", ", resistencia ", ", Widerstand ", ", résistance "}) + m(res) +
           say(lang, {"; a close below ", "; un cierre por debajo de ", "; ein Schluss unter ", " ; une clôture sous "}) + m(sup) +
           say(lang, {" would break the short-term range.", " rompería el rango de corto plazo.", " würde die kurzfristige Spanne brechen.",
                      " casserait la fourchette de court terme."});
    else if (in.persona == std::optional<std::string>("pm") && has(*tech, "volatility30d"))
      t += say(lang, {"\n\n**Risk:** 30-day volatility ", "\n\n**Riesgo:** volatilidad a 30 días de ", "\n\n**Risiko:** 30-Tage-Volatilität ",
                      "\n\n**Risque :** volatilité sur 30 jours de "}) +
           percent(num(*tech, "volatility30d"), 1, lang) +
           say(lang, {" annualised — size positions for daily swings of about ",
                      " anualizada — dimensiona las posiciones para oscilaciones diarias de alrededor de ",
                      " annualisiert — Positionen auf tägliche Schwankungen von etwa ",
                      " annualisée — dimensionnez les positions pour des variations quotidiennes d'environ "}) +
           percent(num(*tech, "volatility30d") / std::sqrt(252.0), 1, lang) + say(lang, {".", ".", " auslegen.", "."});
    // The watch list appears only in research mode and only when technicals exist.
    if (research) {
      t += say(lang, {"\n\n## What to watch\n\n- A break of ", "\n\n## Qué vigilar\n\n- Una ruptura de ",
                      "\n\n## Worauf zu achten ist\n\n- Ein Bruch von ", "\n\n## À surveiller\n\n- Une cassure de "}) +
           m(res) + say(lang, {" (resistance) or ", " (resistencia) o ", " (Widerstand) oder ", " (résistance) ou de "}) + m(sup) +
           say(lang, {" (support).\n- RSI moving out of its current band.\n- How the stock trades against its sector on down days.",
                      " (soporte).\n- Que el RSI salga de su banda actual.\n- Cómo se comporta la acción frente a su sector en los días de caída.",
                      " (Unterstützung).\n- Ein RSI, der sein aktuelles Band verlässt.\n- Wie sich die Aktie an schwachen Tagen gegenüber ihrer Branche hält.",
                      " (support).\n- Un RSI qui sort de sa bande actuelle.\n- Le comportement du titre face à son secteur les jours de baisse."});
    }
  }
  c.text = t;
  if (h && !(*h)["bars"].empty()) c.chartData = candlestickChart(*h, *q);
  c.suggestions = assetSuggestions(sym, Intent::Analysis, in.lang);
  return c;
}

// Needs a quote output. It opens by stating the day's move, then adds a bullet for each of market,
// sector or crypto backdrop, the stock's own share of the move, volume, technical context and
// headlines, each when its data is present.
Composition composeWhyMoving(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  if (!q) return c;
  const std::string sym = str(*q, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v, lang); };
  const auto pct = [&](double v) { return signedPercent(v, 2, lang); };
  const double chg = num(*q, "changePercent");
  const std::string when = sessionWordIn(lang, *q);
  const std::string at = say(lang, {" at ", ", a ", ", bei ", ", à "}) + m(num(*q, "price")) + ".\n\n";
  std::string t;
  // "Why is it down?" when it is up: say so before explaining.
  const std::string lowered = asciiLower(in.understanding.question);
  const bool saysDown = containsAnyPhrase(lowered, {"down", "falling", "dropping", "drop", "plunging", "sinking", "tanking", "crashing",
                                                    "slumping", "lower", "sell-off", "selloff", "cae", "baja", "fällt", "sinkt",
                                                    "baisse", "chute"});
  const bool saysUp = containsAnyPhrase(lowered, {"up", "rising", "rallying", "surging", "soaring", "jumping", "spiking", "higher", "sube",
                                                  "rally", "steigt", "hausse", "monte"});
  // The question is contradicted only when the move is at least 0.3% and its words point one way
  // only. For example, "why is it down" with a +1.2% move opens with "Actually, … isn't down".
  if (std::abs(chg) >= 0.3 && ((saysDown && !saysUp && chg > 0) || (saysUp && !saysDown && chg < 0))) {
    const bool up = chg > 0;
    t = say(lang, {"Actually, " + sym + " isn't " + (up ? "down" : "up") + " — it is **",
                   "En realidad, " + sym + " no " + (up ? "baja" : "sube") + ": **",
                   "Tatsächlich " + std::string(up ? "fällt " : "steigt ") + sym + " nicht: " + sym + " **",
                   "En fait, " + sym + " n'est pas en " + (up ? "baisse" : "hausse") + " : il est **"}) +
        directionIn(lang, chg) + "** " + when + say(lang, {" at ", ", a ", ", bei ", ", à "}) + m(num(*q, "price")) + ".\n\n";
  } else if (std::abs(chg) < 0.3) {
    // Moves under 0.3% either way are told as barely moving, whatever the question said.
    t = titled(*q) +
        say(lang, {" isn't really moving " + when + " (" + pct(chg) + ")", " apenas se mueve " + when + " (" + pct(chg) + ")",
                   " bewegt sich " + when + " kaum (" + pct(chg) + ")", " bouge à peine " + when + " (" + pct(chg) + ")"}) +
        at;
  } else {
    t = titled(*q) + say(lang, {" is **", " **", " **", " est **"}) + directionIn(lang, chg) + "** " + when + at;
  }
  t += say(lang, {"Here is what the market data says about the move:\n", "Esto es lo que dicen los datos de mercado sobre el movimiento:\n",
                  "Das sagen die Marktdaten zu der Bewegung:\n", "Voici ce que disent les données de marché sur ce mouvement :\n"});

  double benchmark = 0;
  bool haveBenchmark = false;
  // Needs at least two overview rows: the first is the benchmark and the second is only named.
  if (const json* ov = output(in.steps, {"get_market_overview"}); ov && (*ov)["rows"].size() >= 2) {
    const json& a = (*ov)["rows"][0];
    const json& b = (*ov)["rows"][1];
    benchmark = num(a, "changePercent");
    haveBenchmark = true;
    // The share of the move the market would explain on its own.
    const double share = std::abs(chg) < 1e-9 ? 0 : benchmark / chg;
    const int explains = share >= 0.75 ? 0 : share >= 0.35 ? 1 : 2;
    const std::string an = str(a, "name"), bn = str(b, "name"), ap = pct(benchmark), bp = pct(num(b, "changePercent"));
    switch (lang) {
      case Lang::Es:
        t += "- **Contexto de mercado:** el " + an + " está en " + ap + " y el " + bn + " en " + bp + "; el mercado en general explica " +
             (explains == 0 ? "la mayor parte" : explains == 1 ? "parte" : "poco") + " del movimiento.\n";
        break;
      case Lang::De:
        t += "- **Marktumfeld:** der " + an + " liegt bei " + ap + " und der " + bn + " bei " + bp + "; der Gesamtmarkt erklärt " +
             (explains == 0 ? "den Großteil" : explains == 1 ? "einen Teil" : "wenig") + " der Bewegung.\n";
        break;
      case Lang::Fr:
        t += "- **Toile de fond :** le " + an + " est à " + ap + " et le " + bn + " à " + bp + " ; le marché dans son ensemble explique " +
             (explains == 0 ? "l'essentiel" : explains == 1 ? "une partie" : "peu") + " du mouvement.\n";
        break;
      case Lang::En:
        t += "- **Market backdrop:** the " + an + " is " + ap + " and the " + bn + " " + bp + "; the broad market explains " +
             (explains == 0 ? "most" : explains == 1 ? "part" : "little") + " of the move.\n";
        break;
    }
  }
  // When present, the sector average replaces the market figure as the benchmark, so the
  // stock-specific bullet measures against the sector. Without a sector, the crypto breadth
  // average is used, but only when the movers output is for the CRYPTO market.
  if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && has(*sec, "sector")) {
    const double avg = num(*sec, "averageChangePercent");
    const double diff = chg - avg;
    const std::string sector = str(*sec, "sector"), points = grouped(std::abs(diff), 2, lang);
    switch (lang) {
      case Lang::Es:
        t += "- **Sector:** las acciones de " + sector + " promedian " + pct(avg) + "; " + sym + (diff >= 0 ? " supera a" : " se queda por detrás de") +
             " su sector en " + points + " puntos.\n";
        break;
      case Lang::De:
        t += "- **Sektor:** Aktien aus " + sector + " liegen im Schnitt bei " + pct(avg) + "; " + sym +
             (diff >= 0 ? " schlägt seinen Sektor um " + points + " Punkte.\n" : " bleibt um " + points + " Punkte hinter seinem Sektor zurück.\n");
        break;
      case Lang::Fr:
        t += "- **Secteur :** les actions du secteur " + sector + " affichent en moyenne " + pct(avg) + " ; " + sym +
             (diff >= 0 ? " surperforme" : " sous-performe") + " son secteur de " + points + " points.\n";
        break;
      case Lang::En:
        t += "- **Sector:** " + sector + " stocks average " + pct(avg) + "; " + sym + " is " +
             (diff >= 0 ? "outperforming" : "underperforming") + " its sector by " + points + " points.\n";
        break;
    }
    benchmark = avg;
    haveBenchmark = true;
  } else if (const json* mv = output(in.steps, {"get_stock_movers"}); mv && str(*mv, "market") == "CRYPTO") {
    const json& b = (*mv)["breadth"];
    const std::string up = std::to_string(b.value("advancers", 0)), down = std::to_string(b.value("decliners", 0));
    const std::string avg = pct(num(b, "averageChangePercent"));
    t += say(lang, {"- **Crypto market:** " + up + " coins up and " + down + " down, averaging " + avg + ".\n",
                    "- **Mercado cripto:** " + up + " monedas al alza y " + down + " a la baja, con una media de " + avg + ".\n",
                    "- **Kryptomarkt:** " + up + " Coins im Plus und " + down + " im Minus, im Schnitt " + avg + ".\n",
                    "- **Marché crypto :** " + up + " cryptos en hausse et " + down + " en baisse, en moyenne " + avg + ".\n"});
    benchmark = num(b, "averageChangePercent");
    haveBenchmark = true;
  }
  if (haveBenchmark) {
    // The move left after the benchmark. Stock +3% against a sector at +1% leaves 2 points of its
    // own; under 0.5 points is told as moving with its peers.
    const double own = chg - benchmark;
    const std::string points = grouped(std::abs(own), 2, lang);
    t += std::abs(own) < 0.5
             ? say(lang, {"- **Stock-specific:** " + sym + " is moving with its peers; little of the move is its own.",
                          "- **Propio del valor:** " + sym + " se mueve con sus comparables; poco del movimiento es propio.",
                          "- **Titelspezifisch:** " + sym + " bewegt sich mit seinen Vergleichswerten; wenig der Bewegung ist eigen.",
                          "- **Propre au titre :** " + sym + " évolue avec ses pairs ; peu du mouvement lui est propre."})
             : say(lang, {"- **Stock-specific:** about " + points + " points of the move are " + sym + "'s own, beyond what its peers did.",
                          "- **Propio del valor:** unos " + points + " puntos del movimiento son propios de " + sym +
                              ", más allá de lo que hicieron sus comparables.",
                          "- **Titelspezifisch:** etwa " + points + " Punkte der Bewegung gehen auf " + sym +
                              " selbst zurück, über das hinaus, was die Vergleichswerte taten.",
                          "- **Propre au titre :** environ " + points + " points du mouvement sont propres à " + sym +
                              ", au-delà de ce qu'ont fait ses pairs."});
    t += "\n";
  }
  if (has(*q, "volume") && num(*q, "averageVolume") > 0) {
    // The session's volume against its average: 1.5 or more is heavy, 0.8 up to 1.5 is normal, and
    // lower is light. While the session is live the wording says "so far".
    const double ratio = num(*q, "volume") / num(*q, "averageVolume");
    const std::string word = ratio >= 1.5   ? say(lang, {"heavy", "elevado", "hoch", "élevé"})
                             : ratio >= 0.8 ? say(lang, {"normal", "normal", "normal", "normal"})
                                            : say(lang, {"light", "bajo", "gering", "faible"});
    const bool live = str(*q, "marketState") == "REGULAR";
    t += say(lang, {"- **Participation:** volume ", "- **Participación:** volumen ", "- **Beteiligung:** Volumen ",
                    "- **Participation :** volume "}) +
         volumeLine(*q, lang) + " — " + word +
         (live ? say(lang, {" so far in the session.\n", " en lo que va de sesión.\n", " bisher in der Sitzung.\n",
                            " depuis le début de la séance.\n"})
               : say(lang, {" for the session.\n", " en la sesión.\n", " für die Sitzung.\n", " sur la séance.\n"}));
  }
  if (const json* tech = output(in.steps, {"get_technical_summary"})) {
    std::string ctx;
    // The one-month return leads the technical line when present.
    if (has(*tech, "return1m"))
      ctx += say(lang, {"over the past month " + sym + " is ", "en el último mes " + sym + " acumula ", "im letzten Monat liegt " + sym + " bei ",
                        "sur le dernier mois, " + sym + " affiche "}) +
             pct(num(*tech, "return1m"));
    const std::string line = technicalLine(in, *tech);
    t += say(lang, {"- **Context:** ", "- **Contexto:** ", "- **Kontext:** ", "- **Contexte :** "}) + (ctx.empty() ? line : ctx + ". " + line) + "\n";
  }
  // A null pointer, when no news output exists, is handled inside `sessionHeadlines`.
  t += sessionHeadlines(lang, sym, output(in.steps, {"get_news_for_ticker"}));
  c.text = t;
  if (const json* h = output(in.steps, {"get_historical_bars"}); h && !(*h)["bars"].empty()) c.chartData = candlestickChart(*h, *q);
  c.suggestions = assetSuggestions(sym, Intent::WhyMoving, in.lang);
  return c;
}

// Needs a compare output and returns empty without one. Row order sets the column order, and the
// first symbol is the subject used for the correlation sentence, the peer note and the
// suggestions.
Composition composeCompare(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* cmp = output(in.steps, {"get_compare_stocks"});
  if (!cmp) return c;
  const auto pct = [&](double v) { return signedPercent(v, 2, lang); };
  const auto& rows = (*cmp)["rows"];
  const std::string range = str(*cmp, "range");
  std::vector<std::string> syms;
  for (const auto& r : rows) syms.push_back(str(r, "symbol"));

  std::string t = "**";
  for (std::size_t i = 0; i < syms.size(); ++i) t += (i ? say(lang, {" vs ", " frente a ", " vs. ", " face à "}) : "") + syms[i];
  t += say(lang, {" over ", " en ", " über ", " sur "}) + range + "**\n\n|  |";
  for (const auto& s : syms) t += " " + s + " |";
  t += "\n|---|";
  for (std::size_t i = 0; i < syms.size(); ++i) t += "---|";
  t += "\n";
  // Appends one table row: the label, then one cell per asset produced by `cell` from that asset's
  // row.
  auto line = [&](const std::string& label, auto cell) {
    t += "| " + label + " |";
    for (const auto& r : rows) t += " " + cell(r) + " |";
    t += "\n";
  };
  line(say(lang, {"Price", "Precio", "Kurs", "Cours"}),
       [&](const json& r) { return money(in.universe, str(r, "symbol"), num(r["metrics"], "price"), lang); });
  line(say(lang, {"Today", "Hoy", "Heute", "Aujourd'hui"}), [&](const json& r) { return pct(num(r["metrics"], "changePercent")); });
  line(say(lang, {range + " return", "Rentabilidad " + range, "Rendite " + range, "Performance " + range}),
       [&](const json& r) { return pct(num(r["metrics"], "periodReturn")); });
  line(say(lang, {"Volatility (ann.)", "Volatilidad (anual)", "Volatilität (ann.)", "Volatilité (ann.)"}),
       [&](const json& r) { return percent(num(r["metrics"], "volatility"), 1, lang); });
  line(say(lang, {"Max drawdown", "Caída máxima", "Max. Rückgang", "Baisse maximale"}),
       [&](const json& r) { return pct(num(r["metrics"], "maxDrawdown")); });
  // The market-value row appears only when at least one asset has a cap; the others show "—". The
  // currency comes from the universe and is empty for an unknown symbol.
  const bool anyCap = std::any_of(rows.begin(), rows.end(), [](const json& r) { return has(r["metrics"], "marketCap"); });
  if (anyCap)
    line(say(lang, {"Market value", "Capitalización", "Marktwert", "Capitalisation"}), [&](const json& r) {
      const market::Asset* a = in.universe.find(str(r, "symbol"));
      return has(r["metrics"], "marketCap") ? compactMoney(num(r["metrics"], "marketCap"), a ? a->currency : "", lang) : std::string("—");
    });
  t += "\n";

  // `max_element` and `min_element` return the first of equal elements, so ties go to the earlier
  // row.
  auto best = std::max_element(rows.begin(), rows.end(), [](const json& a, const json& b) {
    return num(a["metrics"], "periodReturn") < num(b["metrics"], "periodReturn");
  });
  auto worst = std::min_element(rows.begin(), rows.end(), [](const json& a, const json& b) {
    return num(a["metrics"], "periodReturn") < num(b["metrics"], "periodReturn");
  });
  auto calm = std::min_element(rows.begin(), rows.end(), [](const json& a, const json& b) {
    return num(a["metrics"], "volatility") < num(b["metrics"], "volatility");
  });
  auto wild = std::max_element(rows.begin(), rows.end(), [](const json& a, const json& b) {
    return num(a["metrics"], "volatility") < num(b["metrics"], "volatility");
  });
  // "Best" and "worst" rank three or more; two assets are simply better and worse.
  const bool ranking = rows.size() > 2;
  const std::string bestReturn = pct(num((*best)["metrics"], "periodReturn")), worstReturn = pct(num((*worst)["metrics"], "periodReturn"));
  // German splits the verb around the range, as in "schnitt über 1Y am besten ab".
  t += "- **" + str(*best, "symbol") + "** " +
       say(lang, {std::string("did ") + (ranking ? "best" : "better") + " over ", ranking ? "fue el mejor en " : "lo hizo mejor en ",
                  ranking ? "schnitt über " : "schnitt über ", ranking ? "a fait le mieux sur " : "a fait mieux sur "}) +
       range + say(lang, {"", "", ranking ? " am besten ab" : " besser ab", ""}) + " (" + bestReturn + "), **" + str(*worst, "symbol") + "** " +
       say(lang, {ranking ? "worst" : "less well", ranking ? "el peor" : "peor", ranking ? "am schlechtesten" : "schwächer",
                  ranking ? "le moins bien" : "moins bien"}) +
       " (" + worstReturn + ").\n";
  const std::string calmVol = percent(num((*calm)["metrics"], "volatility"), 1, lang);
  const std::string wildVol = percent(num((*wild)["metrics"], "volatility"), 1, lang);
  t += "- " + str(*calm, "symbol") +
       say(lang, {std::string(" was the ") + (ranking ? "steadiest" : "steadier") + " (volatility ", " fue el más estable (volatilidad ",
                  ranking ? " war am ruhigsten (Volatilität " : " war ruhiger (Volatilität ",
                  ranking ? " a été le plus stable (volatilité " : " a été plus stable (volatilité "}) +
       calmVol + "), " + str(*wild, "symbol") +
       say(lang, {ranking ? " the most volatile (" : " the more volatile (", " el más volátil (", ranking ? " am volatilsten (" : " volatiler (",
                  ranking ? " le plus volatil (" : " plus volatil ("}) +
       wildVol + ").\n";
  const json& matrix = (*cmp)["correlation"]["matrix"];
  // Only the correlation of the first two symbols is described, and only when the matrix holds a
  // number there.
  if (matrix.size() >= 2 && matrix[0].size() >= 2 && matrix[0][1].is_number()) {
    const double r = matrix[0][1].get<double>();
    const std::string reading = correlationReading(r, lang), value = grouped(r, 2, lang);
    // A correlation of 0.4 or more is told as moving together.
    const bool together = r >= 0.4;
    const std::string& a = syms[0];
    const std::string& b = syms[1];
    t += say(lang, {"- Daily returns of " + a + " and " + b + " have a " + reading + " correlation (" + value + "): they " +
                        (together ? "tend to move together." : "move largely independently."),
                    "- Los rendimientos diarios de " + a + " y " + b + " tienen una correlación " + reading + " (" + value + "): " +
                        (together ? "tienden a moverse juntos." : "se mueven de forma bastante independiente."),
                    "- Die Tagesrenditen von " + a + " und " + b + " sind " + reading + " korreliert (" + value + "): " +
                        (together ? "sie bewegen sich meist gemeinsam." : "sie bewegen sich weitgehend unabhängig."),
                    "- Les rendements quotidiens de " + a + " et " + b + " ont une corrélation " + reading + " (" + value + ") : " +
                        (together ? "ils évoluent souvent ensemble." : "ils évoluent de façon largement indépendante.")}) +
         "\n";
  }
  // With the peer flag set, every symbol after the first is listed as a peer.
  if (in.understanding.comparePeers && syms.size() > 1) {
    std::vector<std::string> peers(syms.begin() + 1, syms.end());
    std::string list;
    for (std::size_t i = 0; i < peers.size(); ++i) list += (i ? ", " : "") + peers[i];
    t += say(lang, {"\nI compared " + syms[0] + " with its closest peers in the market universe I cover: ",
                    "\nComparé " + syms[0] + " con sus comparables más cercanos en el universo de mercado que cubro: ",
                    "\nIch habe " + syms[0] + " mit seinen engsten Vergleichswerten im abgedeckten Marktuniversum verglichen: ",
                    "\nJ'ai comparé " + syms[0] + " à ses pairs les plus proches dans l'univers de marché que je couvre : "}) +
         list + ".";
  }
  c.text = t;
  c.chartData = comparisonCharts(*cmp);
  // Follow-ups are about the first symbol, with the analysis set.
  c.suggestions = assetSuggestions(syms[0], Intent::Analysis, in.lang);
  return c;
}

}  // namespace vask::assistant::compose_parts
