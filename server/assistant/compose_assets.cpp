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

std::string clockOf(const json& quote) {
  const std::string asOf = str(quote, "asOf");
  return asOf.size() >= 16 ? asOf.substr(11, 5) + " UTC" : "now";
}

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

std::string volumeLine(const json& q) {
  if (!has(q, "volume")) return {};
  std::string s = compactNumber(num(q, "volume"));
  if (num(q, "averageVolume") > 0) {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.2f", num(q, "volume") / num(q, "averageVolume"));
    s += " (" + std::string(ratio) + "× the 20-day average)";
  }
  return s;
}

// A one-line read of the technicals for the quote and chart answers.
std::string technicalLine(const ComposeInput& in, const json& t) {
  const std::string sym = str(t, "symbol");
  std::string line;
  if (has(t, "sma50")) {
    const double p = num(t, "price"), sma = num(t, "sma50");
    line = sym + " trades " + (p >= sma ? "above" : "below") + " its 50-day average (" + money(in.universe, sym, sma) + ")";
  } else if (has(t, "sma20")) {
    const double p = num(t, "price"), sma = num(t, "sma20");
    line = sym + " trades " + (p >= sma ? "above" : "below") + " its 20-day average (" + money(in.universe, sym, sma) + ")";
  }
  if (has(t, "rsi14")) {
    char rsi[16];
    std::snprintf(rsi, sizeof rsi, "%.0f", num(t, "rsi14"));
    line += (line.empty() ? sym + " has" : " with") + std::string(" a 14-day RSI of ") + rsi + " (" +
            rsiReading(num(t, "rsi14")) + ")";
  }
  return line.empty() ? line : line + ".";
}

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

}  // namespace

// A yield's move is told in basis points (hundredths of a percentage point), not as a percent of itself.
bool isYield(const json& quote) { return str(quote, "unit") == "percent"; }
std::string yieldMove(Lang lang, double changePoints) {
  char bp[32];
  std::snprintf(bp, sizeof bp, "%+.1f bp", changePoints * 100);
  if (std::abs(changePoints) < 0.0005) return say(lang, {"flat", "sin cambios", "unverändert", "stable"});
  return say(lang, {changePoints > 0 ? "up " : "down ", changePoints > 0 ? "sube " : "baja ", changePoints > 0 ? "steigt um " : "fällt um ",
                    changePoints > 0 ? "en hausse de " : "en baisse de "}) + std::string(bp + 1);
}

std::string sessionWordIn(Lang lang, const json& q) {
  if (str(q, "marketState") == "REGULAR") return say(lang, {"today", "hoy", "heute", "aujourd'hui"});
  return say(lang, {"in the ", "en la sesión del ", "in der Sitzung vom ", "lors de la séance du "}) + str(q, "sessionDate") +
         say(lang, {" session", "", "", ""});
}

std::string sessionLineIn(Lang lang, const json& q) {
  if (lang == Lang::En) return sessionLine(q);
  const std::string state = str(q, "marketState");
  std::string line;
  if (state == "REGULAR") {
    line = say(lang, {"", "La sesión de ", "Der Handel an der ", "La séance de "}) + str(q, "exchange") +
           say(lang, {"", " está abierta", " läuft", " est ouverte"});
  } else {
    line = say(lang, {"", "La sesión de ", "Der Handel an der ", "La séance de "}) + str(q, "exchange") +
           say(lang, {"", " está cerrada; el precio es el cierre del ", " ist geschlossen; der Kurs ist der Schluss vom ",
                      " est fermée ; le cours est la clôture du "}) + str(q, "sessionDate");
  }
  return line + say(lang, {"", ". Datos del mercado simulado de Vask a las ", ". Daten aus Vasks simuliertem Markt, Stand ",
                           ". Données du marché simulé de Vask à "}) + clockOf(q) + ".";
}

Composition composeQuote(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  if (!q) return c;
  const std::string sym = str(*q, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v); };
  const bool yield = isYield(*q);
  const int decimals = std::max(2, in.universe.find(sym) ? in.universe.find(sym)->priceDecimals : 2);
  std::string t = titled(*q) + say(lang, {" is at **", " cotiza a **", " steht bei **", " est à **"}) + m(num(*q, "price")) + "**, " +
                  (yield ? yieldMove(lang, num(*q, "change"))
                         : directionIn(lang, num(*q, "changePercent")) + " (" + signedNumber(num(*q, "change"), decimals) + ")") +
                  " " + sessionWordIn(lang, *q) + ".\n\n";
  t += "| " + say(lang, {"Metric", "Dato", "Kennzahl", "Indicateur"}) + " | " + say(lang, {"Value", "Valor", "Wert", "Valeur"}) + " |\n|---|---|\n";
  t += "| " + say(lang, {"Open", "Apertura", "Eröffnung", "Ouverture"}) + " | " + m(num(*q, "open")) + " |\n";
  t += "| " + say(lang, {"Day range", "Rango del día", "Tagesspanne", "Fourchette du jour"}) + " | " + m(num(*q, "low")) + " – " + m(num(*q, "high")) + " |\n";
  t += "| " + say(lang, {"Previous close", "Cierre anterior", "Vortagesschluss", "Clôture précédente"}) + " | " + m(num(*q, "previousClose")) + " |\n";
  t += "| " + say(lang, {"52-week range", "Rango de 52 semanas", "52-Wochen-Spanne", "Fourchette sur 52 semaines"}) + " | " +
       m(num(*q, "week52Low")) + " – " + m(num(*q, "week52High")) + " |\n";
  if (auto v = volumeLine(*q); !v.empty()) t += "| " + say(lang, {"Volume", "Volumen", "Volumen", "Volume"}) + " | " + v + " |\n";
  if (has(*q, "marketCap"))
    t += "| " + say(lang, {"Market value", "Capitalización", "Marktwert", "Capitalisation"}) + " | " +
         compactMoney(num(*q, "marketCap"), str(*q, "currency")) + " |\n";
  if (has(*q, "extendedHours")) {
    const json& e = (*q)["extendedHours"];
    t += "| " + (str(e, "session") == "pre" ? say(lang, {"Pre-market", "Preapertura", "Vorbörse", "Pré-marché"})
                                            : say(lang, {"After hours", "Después del cierre", "Nachbörse", "Après-bourse"})) +
         " | " + m(num(e, "price")) + " (" + signedPercent(num(e, "changePercent")) + ") |\n";
  }
  t += "\n";
  if (const json* h = output(in.steps, {"get_historical_bars"}); h && has(*h, "summary")) {
    const json& s = (*h)["summary"];
    const std::string move = yield ? yieldMove(lang, num(s, "lastClose") - num(s, "firstClose")) : directionIn(lang, num(s, "changePercent"));
    t += say(lang, {"Over the last ", "En el último periodo de ", "In den letzten ", "Sur les derniers "}) + str(*h, "range") + " " + sym +
         say(lang, {" is ", ": ", ": ", " : "}) + move + say(lang, {", trading between ", ", entre ", ", zwischen ", ", entre "}) +
         m(num(s, "low")) + say(lang, {" and ", " y ", " und ", " et "}) + m(num(s, "high")) + ". ";
  }
  if (lang == Lang::En)
    if (const json* tech = output(in.steps, {"get_technical_summary"})) t += technicalLine(in, *tech) + " ";
  t += sessionLineIn(lang, *q);
  c.text = t;
  if (const json* h = output(in.steps, {"get_historical_bars"}); h && !(*h)["bars"].empty()) c.chartData = candlestickChart(*h, *q);
  c.suggestions = assetSuggestions(sym, Intent::Quote, in.lang);
  return c;
}

Composition composeChart(const ComposeInput& in) {
  Composition c;
  const json* h = output(in.steps, {"get_historical_bars"});
  if (!h || !has(*h, "summary")) return c;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  const json& s = (*h)["summary"];
  const std::string sym = str(*h, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v); };
  // Where the extremes were.
  std::string highDate, lowDate;
  double hi = -1e300, lo = 1e300;
  for (const auto& b : (*h)["bars"]) {
    if (num(b, "high") > hi) hi = num(b, "high"), highDate = str(b, "date");
    if (num(b, "low") < lo) lo = num(b, "low"), lowDate = str(b, "date");
  }
  std::string t = "Here is **" + str(*h, "name") + " (" + sym + ")** over the last " + str(*h, "range") + ": " +
                  m(num(s, "firstClose")) + " → " + m(num(s, "lastClose")) + " (" + signedPercent(num(s, "changePercent")) +
                  ") across " + std::to_string(s.value("sessions", 0)) + " sessions.\n\n";
  t += "- **Range:** low " + m(lo) + " (" + lowDate + ") to high " + m(hi) + " (" + highDate + ").\n";
  if (q) t += "- **Latest:** " + m(num(*q, "price")) + ", " + direction(num(*q, "changePercent")) + " " + sessionWord(*q) + ".\n";
  if (const json* tech = output(in.steps, {"get_technical_summary"})) t += "- **Trend:** " + technicalLine(in, *tech) + "\n";
  // The answer describes the figures only: whether a chart is drawn is the client's affair.
  const json chart = candlestickChart(*h, q ? *q : json::object());
  c.text = t;
  c.chartData = chart;
  c.suggestions = assetSuggestions(sym, Intent::Chart, in.lang);
  return c;
}

Composition composeAnalysis(const ComposeInput& in) {
  Composition c;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  const json* tech = output(in.steps, {"get_technical_summary"});
  if (!q) return c;
  const std::string sym = str(*q, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v); };
  const bool research = in.mode == AnswerMode::DeepResearch;
  const json* h = output(in.steps, {"get_historical_bars"});

  std::string t = std::string(research ? "# " : "## ") + str(*q, "name") + " (" + sym + ")\n\n";
  t += "**Price:** " + m(num(*q, "price")) + ", " + direction(num(*q, "changePercent")) + " " + sessionWord(*q);
  if (h && has(*h, "summary")) t += "; " + direction(num((*h)["summary"], "changePercent")) + " over " + str(*h, "range");
  t += ".\n\n";
  if (const json* p = output(in.steps, {"get_company_profile"})) {
    t += "**Profile:** " + str(*p, "sector", "—") + " · " + str(*p, "industry", "—") + ", listed on " + str(*p, "exchange");
    if (has(*p, "country")) t += " (" + str(*p, "country") + ")";
    if (has(*p, "marketCap")) t += "; market value " + compactMoney(num(*p, "marketCap"), str(*p, "currency"));
    t += ".\n\n";
  }
  if (tech) {
    const double p = num(*tech, "price");
    t += "**Trend and momentum**\n";
    std::string trend = str(*tech, "trend", "mixed");
    t += "- Trend: **" + trend + "**";
    std::vector<std::string> vs;
    for (const char* k : {"sma20", "sma50", "sma200"}) {
      if (!has(*tech, k)) continue;
      const std::string label = std::string("SMA") + (k + 3);
      vs.push_back(std::string(p >= num(*tech, k) ? "above " : "below ") + label + " (" + m(num(*tech, k)) + ")");
    }
    if (!vs.empty()) {
      t += " — price is ";
      for (std::size_t i = 0; i < vs.size(); ++i) t += (i ? ", " : "") + vs[i];
    }
    t += ".\n";
    if (has(*tech, "rsi14")) {
      char rsi[16];
      std::snprintf(rsi, sizeof rsi, "%.1f", num(*tech, "rsi14"));
      t += "- RSI(14) " + std::string(rsi) + ": " + rsiReading(num(*tech, "rsi14")) + ".\n";
    }
    if (has(*tech, "volatility30d")) {
      char vol[16];
      std::snprintf(vol, sizeof vol, "%.1f", num(*tech, "volatility30d"));
      t += "- 30-day volatility: " + std::string(vol) + "% annualised.\n";
    }
    t += "- Support near " + m(num(*tech, "support20d")) + ", resistance near " + m(num(*tech, "resistance20d")) +
         " (20-session range).\n\n";
    std::vector<std::string> rets;
    // The history window already gave its own return above; the others complete the picture.
    const std::string window = h ? str(*h, "range") : std::string();
    for (auto [k, label] : {std::pair{"return1m", "1M"}, {"return3m", "3M"}, {"return1y", "1Y"}})
      if (has(*tech, k) && window != label) rets.push_back(std::string(label) + " " + signedPercent(num(*tech, k)));
    if (!rets.empty()) {
      t += "**Returns:** ";
      for (std::size_t i = 0; i < rets.size(); ++i) t += (i ? " · " : "") + rets[i];
      t += "\n\n";
    }
  }

  if (research) {
    if (const json* cmp = output(in.steps, {"get_compare_stocks"})) {
      t += "## Relative performance\n\n";
      const std::string range = str(*cmp, "range");
      for (const auto& r : (*cmp)["rows"]) {
        const json& mt = r["metrics"];
        t += "- **" + str(r, "symbol") + "** (" + str(r, "name") + "): " + range + " " + signedPercent(num(mt, "periodReturn")) +
             ", volatility " + grouped(num(mt, "volatility"), 1) + "%, max drawdown " + signedPercent(num(mt, "maxDrawdown")) + "\n";
      }
      t += "\n";
    }
    if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && has(*sec, "sector")) {
      t += "## Sector context\n\n" + str(*sec, "sector") + " stocks average " + signedPercent(num(*sec, "averageChangePercent")) +
           " today (" + std::to_string(sec->value("advancers", 0)) + " of " + std::to_string(sec->value("members", 0)) +
           " up) against a market average of " + signedPercent(num(*sec, "marketChangePercent")) + ".\n\n";
    }
    if (const json* ov = output(in.steps, {"get_market_overview"}); ov && !(*ov)["rows"].empty()) {
      const json& lead = (*ov)["rows"][0];
      t += "## Market backdrop\n\n" + str(lead, "name") + " " + signedPercent(num(lead, "changePercent")) + "; breadth " +
           std::to_string((*ov)["breadth"].value("advancers", 0)) + " up / " +
           std::to_string((*ov)["breadth"].value("decliners", 0)) + " down.\n\n";
    }
  }

  if (tech) {
    const double p = num(*tech, "price");
    const double res = num(*tech, "resistance20d"), sup = num(*tech, "support20d");
    const std::string trend = str(*tech, "trend", "mixed");
    std::string take = trend == "uptrend"     ? "The trend is intact and momentum supports it"
                       : trend == "downtrend" ? "The trend is down and the price sits under its averages"
                                              : "The signals are mixed, with no clear trend";
    if (res > 0) {
      const double gap = (res - p) / res * 100;
      char text[32];
      std::snprintf(text, sizeof text, "%.1f%%", gap);
      take += gap < 0.05 ? std::string("; the price sits at its 20-session high")
                         : "; the price is " + std::string(text) + " below its 20-session high";
    }
    t += "**Takeaway:** " + take + ".";
    if (in.persona == std::optional<std::string>("trader"))
      t += "\n\n**Levels:** support " + m(sup) + ", resistance " + m(res) + "; a close below " + m(sup) +
           " would break the short-term range.";
    else if (in.persona == std::optional<std::string>("pm") && has(*tech, "volatility30d"))
      t += "\n\n**Risk:** 30-day volatility " + grouped(num(*tech, "volatility30d"), 1) +
           "% annualised — size positions for daily swings of about " +
           grouped(num(*tech, "volatility30d") / std::sqrt(252.0), 1) + "%.";
    if (research) {
      t += "\n\n## What to watch\n\n- A break of " + m(res) + " (resistance) or " + m(sup) + " (support).\n- RSI moving "
           "out of its current band.\n- How the stock trades against its sector on down days.";
    }
  }
  c.text = t;
  if (h && !(*h)["bars"].empty()) c.chartData = candlestickChart(*h, *q);
  c.suggestions = assetSuggestions(sym, Intent::Analysis, in.lang);
  return c;
}

Composition composeWhyMoving(const ComposeInput& in) {
  Composition c;
  const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"});
  if (!q) return c;
  const std::string sym = str(*q, "symbol");
  const auto m = [&](double v) { return money(in.universe, sym, v); };
  const double chg = num(*q, "changePercent");
  std::string t;
  // "Why is it down?" when it is up: say so before explaining.
  const std::string lowered = asciiLower(in.understanding.question);
  const bool saysDown = containsAnyPhrase(lowered, {"down", "falling", "dropping", "drop", "plunging", "sinking",
                                                    "tanking", "crashing", "slumping", "lower", "sell-off", "selloff", "cae", "baja"});
  const bool saysUp = containsAnyPhrase(lowered, {"up", "rising", "rallying", "surging", "soaring", "jumping", "spiking",
                                                  "higher", "sube", "rally"});
  if (std::abs(chg) >= 0.3 && ((saysDown && !saysUp && chg > 0) || (saysUp && !saysDown && chg < 0)))
    t = "Actually, " + sym + " isn't " + (chg > 0 ? "down" : "up") + " — it is **" + direction(chg) + "** " +
        sessionWord(*q) + " at " + m(num(*q, "price")) + ".\n\n";
  else if (std::abs(chg) < 0.3)
    t = titled(*q) + " isn't really moving " + sessionWord(*q) + " (" + signedPercent(chg) + ") at " + m(num(*q, "price")) + ".\n\n";
  else
    t = titled(*q) + " is **" + direction(chg) + "** " + sessionWord(*q) + " at " + m(num(*q, "price")) + ".\n\n";
  t += "Here is what the market data says about the move:\n";

  double benchmark = 0;
  bool haveBenchmark = false;
  if (const json* ov = output(in.steps, {"get_market_overview"}); ov && (*ov)["rows"].size() >= 2) {
    const json& a = (*ov)["rows"][0];
    const json& b = (*ov)["rows"][1];
    benchmark = num(a, "changePercent");
    haveBenchmark = true;
    // The share of the move the market would explain on its own.
    const double share = std::abs(chg) < 1e-9 ? 0 : benchmark / chg;
    const std::string explains = share >= 0.75 ? "most" : share >= 0.35 ? "part" : "little";
    t += "- **Market backdrop:** the " + str(a, "name") + " is " + signedPercent(benchmark) + " and the " + str(b, "name") +
         " " + signedPercent(num(b, "changePercent")) + "; the broad market explains " + explains + " of the move.\n";
  }
  if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && has(*sec, "sector")) {
    const double avg = num(*sec, "averageChangePercent");
    const double diff = chg - avg;
    t += "- **Sector:** " + str(*sec, "sector") + " stocks average " + signedPercent(avg) + "; " + sym + " is " +
         (diff >= 0 ? "outperforming" : "underperforming") + " its sector by " + grouped(std::abs(diff), 2) + " points.\n";
    benchmark = avg;
    haveBenchmark = true;
  } else if (const json* mv = output(in.steps, {"get_stock_movers"}); mv && str(*mv, "market") == "CRYPTO") {
    const json& b = (*mv)["breadth"];
    t += "- **Crypto market:** " + std::to_string(b.value("advancers", 0)) + " coins up and " +
         std::to_string(b.value("decliners", 0)) + " down, averaging " + signedPercent(num(b, "averageChangePercent")) + ".\n";
    benchmark = num(b, "averageChangePercent");
    haveBenchmark = true;
  }
  if (haveBenchmark) {
    const double own = chg - benchmark;
    t += "- **Stock-specific:** " +
         (std::abs(own) < 0.5 ? sym + " is moving with its peers; little of the move is its own."
                              : "about " + grouped(std::abs(own), 2) + " points of the move are " + sym + "'s own, beyond what its peers did.") +
         "\n";
  }
  if (has(*q, "volume") && num(*q, "averageVolume") > 0) {
    const double ratio = num(*q, "volume") / num(*q, "averageVolume");
    const std::string word = ratio >= 1.5 ? "heavy" : ratio >= 0.8 ? "normal" : "light";
    t += "- **Participation:** volume " + volumeLine(*q) + " — " + word +
         (str(*q, "marketState") == "REGULAR" ? " so far in the session.\n" : " for the session.\n");
  }
  if (const json* tech = output(in.steps, {"get_technical_summary"})) {
    std::string ctx;
    if (has(*tech, "return1m")) ctx += "over the past month " + sym + " is " + signedPercent(num(*tech, "return1m"));
    const std::string line = technicalLine(in, *tech);
    t += "- **Context:** " + (ctx.empty() ? line : ctx + ". " + line) + "\n";
  }
  t += "\nThe local data has no news feed, so I can't cite a headline or event behind the move; this breakdown comes "
       "from prices and volume alone.";
  c.text = t;
  if (const json* h = output(in.steps, {"get_historical_bars"}); h && !(*h)["bars"].empty()) c.chartData = candlestickChart(*h, *q);
  c.suggestions = assetSuggestions(sym, Intent::WhyMoving, in.lang);
  return c;
}

Composition composeCompare(const ComposeInput& in) {
  Composition c;
  const json* cmp = output(in.steps, {"get_compare_stocks"});
  if (!cmp) return c;
  const auto& rows = (*cmp)["rows"];
  const std::string range = str(*cmp, "range");
  std::vector<std::string> syms;
  for (const auto& r : rows) syms.push_back(str(r, "symbol"));

  std::string t = "**";
  for (std::size_t i = 0; i < syms.size(); ++i) t += (i ? " vs " : "") + syms[i];
  t += " over " + range + "**\n\n|  |";
  for (const auto& s : syms) t += " " + s + " |";
  t += "\n|---|";
  for (std::size_t i = 0; i < syms.size(); ++i) t += "---|";
  t += "\n";
  auto line = [&](const std::string& label, auto cell) {
    t += "| " + label + " |";
    for (const auto& r : rows) t += " " + cell(r) + " |";
    t += "\n";
  };
  line("Price", [&](const json& r) { return money(in.universe, str(r, "symbol"), num(r["metrics"], "price")); });
  line("Today", [&](const json& r) { return signedPercent(num(r["metrics"], "changePercent")); });
  line(range + " return", [&](const json& r) { return signedPercent(num(r["metrics"], "periodReturn")); });
  line("Volatility (ann.)", [&](const json& r) { return grouped(num(r["metrics"], "volatility"), 1) + "%"; });
  line("Max drawdown", [&](const json& r) { return signedPercent(num(r["metrics"], "maxDrawdown")); });
  const bool anyCap = std::any_of(rows.begin(), rows.end(), [](const json& r) { return has(r["metrics"], "marketCap"); });
  if (anyCap)
    line("Market value", [&](const json& r) {
      const market::Asset* a = in.universe.find(str(r, "symbol"));
      return has(r["metrics"], "marketCap") ? compactMoney(num(r["metrics"], "marketCap"), a ? a->currency : "") : std::string("—");
    });
  t += "\n";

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
  t += "- **" + str(*best, "symbol") + "** did " + (ranking ? "best" : "better") + " over " + range + " (" +
       signedPercent(num((*best)["metrics"], "periodReturn")) + "), **" + str(*worst, "symbol") + "** " +
       (ranking ? "worst" : "less well") + " (" + signedPercent(num((*worst)["metrics"], "periodReturn")) + ").\n";
  t += "- " + str(*calm, "symbol") + " was the " + (ranking ? "steadiest" : "steadier") + " (volatility " +
       grouped(num((*calm)["metrics"], "volatility"), 1) + "%), " + str(*wild, "symbol") + " the " +
       (ranking ? "most volatile" : "more volatile") + " (" + grouped(num((*wild)["metrics"], "volatility"), 1) + "%).\n";
  const json& matrix = (*cmp)["correlation"]["matrix"];
  if (matrix.size() >= 2 && matrix[0].size() >= 2 && matrix[0][1].is_number()) {
    const double r = matrix[0][1].get<double>();
    t += "- Daily returns of " + syms[0] + " and " + syms[1] + " have a " + correlationReading(r) + " correlation (" +
         grouped(r, 2) + "): they " + (r >= 0.4 ? "tend to move together." : "move largely independently.") + "\n";
  }
  if (in.understanding.comparePeers && syms.size() > 1) {
    std::vector<std::string> peers(syms.begin() + 1, syms.end());
    std::string list;
    for (std::size_t i = 0; i < peers.size(); ++i) list += (i ? ", " : "") + peers[i];
    t += "\nI compared " + syms[0] + " with its closest peers in the market universe I cover: " + list + ".";
  }
  c.text = t;
  c.chartData = comparisonCharts(*cmp);
  c.suggestions = assetSuggestions(syms[0], Intent::Analysis, in.lang);
  return c;
}

}  // namespace vask::assistant::compose_parts
