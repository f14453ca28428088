// Writers for news and sentiment, filings and insiders, and the macro calendar.
#include <cmath>
#include <cstdio>

#include "assistant/compose_parts.h"
#include "assistant/locale_text.h"

namespace vask::assistant::compose_parts {

namespace {

// Formats v with exactly `decimals` fraction digits through printf's "%.*f" precision argument,
// which rounds: 5.5 with 2 gives "5.50" and 0.125 with 0 gives "0".
std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// "+12 bp" / "-3.5 bp".
std::string basisPoints(double bp) {
  // Rounds to one decimal first, then drops the decimal when the rounded value is whole: 12.04
  // becomes 12.0 and prints as "+12 bp", while -3.46 becomes -3.5 and prints as "-3.5 bp". Only
  // positive values get an explicit "+"; the minus comes from the number itself, and zero prints
  // as "0 bp".
  const double r = std::round(bp * 10) / 10;
  return (r > 0 ? "+" : "") + fixed(r, std::abs(r - std::round(r)) < 1e-9 ? 0 : 1) + " bp";
}

// Keeps the first ten characters, the YYYY-MM-DD part of a timestamp; a missing or non-string
// field yields an empty string.
std::string dateOf(const json& j, const char* key) { return str(j, key).substr(0, 10); }

// Maps a sentiment band to its localized word. Anything other than "bullish" or "bearish",
// including a missing band, reads as neutral.
std::string bandWord(Lang lang, const std::string& band) {
  if (band == "bullish") return say(lang, {"bullish", "alcista", "positiv", "haussier"});
  if (band == "bearish") return say(lang, {"bearish", "bajista", "negativ", "baissier"});
  return say(lang, {"neutral", "neutral", "neutral", "neutre"});
}

// Gives readable names for the four SEC forms this writer knows; any other form code is shown as
// it stands, untranslated.
std::string formLabel(Lang lang, const std::string& form) {
  if (form == "4") return say(lang, {"Form 4 (insider transaction)", "Formulario 4 (operación de directivo)",
                                     "Formular 4 (Insider-Geschäft)", "Formulaire 4 (transaction d'initié)"});
  if (form == "10-Q") return say(lang, {"10-Q quarterly report", "informe trimestral 10-Q", "Quartalsbericht 10-Q", "rapport trimestriel 10-Q"});
  if (form == "10-K") return say(lang, {"10-K annual report", "informe anual 10-K", "Jahresbericht 10-K", "rapport annuel 10-K"});
  if (form == "8-K") return say(lang, {"8-K current report", "informe 8-K", "Ad-hoc-Bericht 8-K", "rapport 8-K"});
  return form;
}

// Translates an insider transaction code. P, S and A have their own words, and every other code,
// including an empty one, is labeled as tax withholding.
std::string tradeType(Lang lang, const std::string& code) {
  if (code == "P") return say(lang, {"Buy", "Compra", "Kauf", "Achat"});
  if (code == "S") return say(lang, {"Sale", "Venta", "Verkauf", "Vente"});
  if (code == "A") return say(lang, {"Award", "Concesión", "Zuteilung", "Attribution"});
  return say(lang, {"Tax withholding", "Retención fiscal", "Steuereinbehalt", "Retenue fiscale"});
}

}  // namespace

// Builds the news answer from whichever news tool first ran successfully: a sentiment headline, an
// optional price line, then up to six numbered headlines. When no news output exists it returns an
// empty Composition, which compose() replaces with its data-unavailable message.
Composition composeNews(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* n = output(in.steps, {"get_news_for_ticker", "get_news"});
  if (!n) return c;
  const auto& items = (*n)["items"];
  // The subject is the first listed symbol; when there is none, the text speaks of the market as a
  // whole.
  const std::vector<std::string> symbols = n->value("symbols", std::vector<std::string>{});
  const std::string subject = symbols.empty() ? say(lang, {"the market", "el mercado", "den Markt", "le marché"}) : symbols.front();
  std::string t;
  // An empty feed is still a valid answer, so it gets MODERATE confidence here, which keeps
  // compose() from raising it to HIGH.
  if (items.empty()) {
    t = say(lang, {"No headlines about ", "No hay titulares sobre ", "Keine Schlagzeilen zu ", "Aucun titre sur "}) + subject +
        say(lang, {" in the last month.", " en el último mes.", " im letzten Monat.", " au cours du dernier mois."});
    c.text = t;
    c.confidence = "MODERATE";
    return c;
  }
  // Missing sentiment counts print as 0, and a missing average is treated as 0.
  const json& s = (*n)["sentiment"];
  t = say(lang, {"**Sentiment on ", "**Sentimiento sobre ", "**Stimmung zu ", "**Sentiment sur "}) + subject + ": " +
      bandWord(lang, str(s, "band")) + "** (" + say(lang, {"average score ", "puntuación media ", "Durchschnittswert ", "score moyen "}) +
      signedNumber(num(s, "average")) + "; " + std::to_string(s.value("bullish", 0)) + " " +
      say(lang, {"bullish", "alcistas", "positiv", "haussiers"}) + ", " + std::to_string(s.value("bearish", 0)) + " " +
      say(lang, {"bearish", "bajistas", "negativ", "baissiers"}) + ", " + std::to_string(s.value("neutral", 0)) + " " +
      say(lang, {"neutral", "neutrales", "neutral", "neutres"}) + ").\n\n";
  // The price line is added only when one of the quote tools also succeeded. The first successful
  // one in step order is used, whatever the asset class.
  if (const json* q = output(in.steps, {"get_realtime_quote", "get_crypto_quote", "get_forex_quote", "get_commodity_quote"})) {
    t += titled(*q) + " " + directionIn(lang, num(*q, "changePercent")) + " (" +
         money(in.universe, str(*q, "symbol"), num(*q, "price")) + ").\n\n";
  }
  t += say(lang, {"**Latest headlines**", "**Últimos titulares**", "**Neueste Schlagzeilen**", "**Derniers titres**"}) + "\n\n";
  int k = 1;
  // Stops after six headlines; k is both the list number and the bracketed reference tag at the
  // end of each line.
  for (const auto& item : items) {
    if (k > 6) break;
    // publishedAt is cut to its first 16 characters and character 10 becomes a space, so
    // "YYYY-MM-DDTHH:MM:SSZ" shows as "YYYY-MM-DD HH:MM UTC".
    t += std::to_string(k) + ". **" + str(item, "headline") + "** — " + str(item, "source") + ", " +
         str(item, "publishedAt").substr(0, 16).replace(10, 1, " ") + " UTC · " + bandWord(lang, str(item, "sentiment")) +
         " [" + std::to_string(k) + "]\n";
    ++k;
  }
  c.text = t;
  // Suggestions fall back to SPY when the news was not about a specific symbol.
  const std::string sym = symbols.empty() ? "SPY" : symbols.front();
  c.suggestions = {say(lang, {"Why is " + sym + " moving today?", "¿Por qué se mueve " + sym + " hoy?",
                              "Warum bewegt sich " + sym + " heute?", "Pourquoi " + sym + " bouge aujourd'hui ?"}),
                   say(lang, {"Top movers today", "Mayores movimientos de hoy", "Größte Bewegungen heute", "Plus fortes variations du jour"}),
                   say(lang, {"FOMC outlook and yield curve right now", "Perspectivas del FOMC y curva de tipos ahora",
                              "FOMC-Ausblick und Zinskurve jetzt", "Perspectives du FOMC et courbe des taux"})};
  return c;
}

// Writes the filings answer from the insider-trade and SEC-filing outputs, either of which may be
// missing; the insider section comes first, then the filings. When neither exists, the reply
// explains SEC coverage at LOW confidence instead of returning empty text.
Composition composeFilings(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* ins = output(in.steps, {"get_insider_trades"});
  const json* fil = output(in.steps, {"search_sec_filings"});
  if (!ins && !fil) {
    // When no symbol was understood, the user is asked to name one. Otherwise the named symbol is
    // described as having no SEC data, because neither tool returned a successful output.
    if (in.understanding.symbols.empty()) {
      c.text = say(lang, {"Filings and insider trades are kept per company. Name a US-listed company, for example: "
                          "\"Recent insider trades and 10-Q for META\".",
                          "Las presentaciones y las operaciones de directivos son por empresa. Indica una empresa "
                          "cotizada en EE. UU., por ejemplo: \"Operaciones de directivos y 10-Q recientes de META\".",
                          "Meldungen und Insider-Geschäfte gibt es je Unternehmen. Nenne ein in den USA notiertes "
                          "Unternehmen, zum Beispiel: \"Aktuelle Insider-Geschäfte und 10-Q von META\".",
                          "Les dépôts et les transactions d'initiés sont tenus par société. Nommez une société cotée "
                          "aux États-Unis, par exemple : « Transactions d'initiés et 10-Q récents de META »."});
    } else {
      c.text = say(lang, {"Only US-listed companies file with the SEC, so there are no filings or Form 4s for ",
                          "Solo las empresas cotizadas en EE. UU. presentan ante la SEC, así que no hay informes ni formularios 4 de ",
                          "Nur in den USA notierte Unternehmen melden an die SEC, daher gibt es keine Meldungen oder Formulare 4 für ",
                          "Seules les sociétés cotées aux États-Unis déposent auprès de la SEC : aucun dépôt ni formulaire 4 pour "}) +
               in.understanding.symbols.front() + ".";
    }
    c.confidence = "LOW";
    c.suggestions = {say(lang, {"Recent insider trades and 10-Q for META", "Operaciones de directivos y 10-Q recientes de META",
                                "Aktuelle Insider-Geschäfte und 10-Q von META", "Transactions d'initiés et 10-Q récents de META"})};
    return c;
  }
  // Symbol and name come from the insider output when present, otherwise from the filings output.
  // sym also prices the trade table and fills the suggestions.
  const std::string sym = ins ? str(*ins, "symbol") : str(*fil, "symbol");
  const std::string name = ins ? str(*ins, "name") : str(*fil, "name");
  std::string t = "**" + name + " (" + sym + ")**\n\n";
  if (ins) {
    const json& s = (*ins)["summary"];
    // The net is shown as an explicit sign followed by the compact magnitude: a net of -2,400,000
    // prints "-" then compactMoney of 2,400,000, and a net of zero gets "+".
    const double net = num(s, "netValue");
    // The look-back window defaults to 90 days when the output omits it.
    t += say(lang, {"## Insider trades, last ", "## Operaciones de directivos, últimos ", "## Insider-Geschäfte, letzte ",
                    "## Transactions d'initiés, derniers "}) +
         std::to_string(ins->value("days", 90)) + say(lang, {" days", " días", " Tage", " jours"}) + "\n\n";
    t += "- " + std::to_string(s.value("buys", 0)) + say(lang, {" open-market buys, ", " compras en mercado, ", " Käufe am Markt, ", " achats sur le marché, "}) +
         std::to_string(s.value("sells", 0)) + say(lang, {" sales; net ", " ventas; neto ", " Verkäufe; netto ", " ventes ; net "}) +
         (net >= 0 ? "+" : "-") + compactMoney(std::abs(net), "USD") + ".\n";
    // Each reported cluster becomes one line; any direction other than "buy" is worded as a sale.
    for (const auto& cl : (*ins)["clusters"])
      t += "- " + say(lang, {"Cluster: ", "Grupo: ", "Häufung: ", "Grappe : "}) + std::to_string(cl.value("insiders", 0)) +
           say(lang, {" insiders ", " directivos ", " Insider ", " initiés "}) +
           (str(cl, "direction") == "buy" ? say(lang, {"bought", "compraron", "kauften", "ont acheté"})
                                          : say(lang, {"sold", "vendieron", "verkauften", "ont vendu"})) +
           say(lang, {" on ", " el ", " am ", " le "}) + str(cl, "date") + ".\n";
    const auto& trades = (*ins)["trades"];
    // The trade table is written only when trades exist, and it holds at most six rows: k is
    // tested before it is incremented, so the seventh trade breaks the loop.
    if (!trades.empty()) {
      t += "\n| " + say(lang, {"Date", "Fecha", "Datum", "Date"}) + " | " + say(lang, {"Insider", "Directivo", "Insider", "Initié"}) +
           " | " + say(lang, {"Type", "Tipo", "Art", "Type"}) + " | " + say(lang, {"Shares", "Acciones", "Aktien", "Actions"}) + " | " +
           say(lang, {"Price", "Precio", "Kurs", "Prix"}) + " |\n|---|---|---|---|---|\n";
      int k = 0;
      for (const auto& tr : trades) {
        if (k++ >= 6) break;
        // Share counts are grouped with no decimals, and prices use the company's own currency and
        // tick through money().
        t += "| " + str(tr, "date") + " | " + str(tr, "insider") + " (" + str(tr, "title") + ") | " + tradeType(lang, str(tr, "type")) +
             " | " + grouped(num(tr, "shares"), 0) + " | " + money(in.universe, sym, num(tr, "price")) + " |\n";
      }
    }
    t += "\n";
  }
  if (fil) {
    t += say(lang, {"## Recent SEC filings", "## Presentaciones recientes ante la SEC", "## Aktuelle SEC-Meldungen",
                    "## Dépôts récents auprès de la SEC"}) + "\n\n";
    // Copied with an empty-object default, so a missing "latest" simply skips both highlighted
    // forms.
    const json latest = fil->value("latest", json::object());
    // The latest 10-Q is listed before the latest 10-K, each with its period end, filing date and
    // accession number.
    for (const char* form : {"10-Q", "10-K"}) {
      if (!latest.contains(form)) continue;
      const json& f = latest[form];
      t += "- **" + formLabel(lang, form) + "** " +
           say(lang, {"for the period ended ", "del periodo cerrado el ", "für den Zeitraum bis ", "pour la période close le "}) +
           dateOf(f, "reportDate") + say(lang, {", filed ", ", presentado el ", ", eingereicht am ", ", déposé le "}) + str(f, "filedDate") +
           " (" + str(f, "accessionNo") + ").\n";
    }
    // Only a missing 10-Q gets a note; a missing 10-K adds no line.
    if (!latest.contains("10-Q"))
      t += "- " + say(lang, {"No 10-Q in the last year of filings.", "Ningún 10-Q en el último año.", "Kein 10-Q im letzten Jahr.",
                             "Aucun 10-Q sur la dernière année."}) + "\n";
    int k = 0;
    for (const auto& f : (*fil)["filings"]) {
      const std::string form = str(f, "form");
      // A 10-Q or 10-K already shown above, matched by accession number, is skipped before
      // counting, so it does not use up the five-entry limit below.
      if ((form == "10-Q" || form == "10-K") && latest.contains(form) && str(latest[form], "accessionNo") == str(f, "accessionNo")) continue;
      // At most five further filings are listed.
      if (k++ >= 5) break;
      t += "- " + formLabel(lang, form) + ", " + str(f, "filedDate") + ": " + str(f, "description") + "\n";
    }
  }
  c.text = t;
  c.suggestions = {say(lang, {"Latest news and sentiment on " + sym, "Noticias y sentimiento recientes de " + sym,
                              "Neueste Nachrichten und Stimmung zu " + sym, "Dernières actualités et sentiment sur " + sym}),
                   say(lang, {"Why is " + sym + " moving today?", "¿Por qué se mueve " + sym + " hoy?",
                              "Warum bewegt sich " + sym + " heute?", "Pourquoi " + sym + " bouge aujourd'hui ?"}),
                   say(lang, {"Analyze " + sym + " technicals", "Analiza los técnicos de " + sym, "Analysiere die Technik von " + sym,
                              "Analyse technique de " + sym})};
  return c;
}

// Combines up to three macro outputs into sections in a fixed order: the Fed, the Treasury curve,
// then the economic calendar. A section is left out when its tool produced no successful output.
// With none at all, the empty result falls through to compose()'s data-unavailable message.
Composition composeMacro(const ComposeInput& in) {
  Composition c;
  const Lang lang = in.lang;
  const json* fed = output(in.steps, {"get_fed_calendar"});
  const json* curve = output(in.steps, {"get_yield_curve"});
  const json* cal = output(in.steps, {"get_economic_calendar"});
  if (!fed && !curve && !cal) return c;
  std::string t;
  if (fed) {
    // Both bounds get two decimals: rateLow 5.25 and rateHigh 5.5 give "5.25–5.50%".
    const auto pctRange = fixed(num(*fed, "rateLow"), 2) + "–" + fixed(num(*fed, "rateHigh"), 2) + "%";
    t += say(lang, {"## The Fed", "## La Fed", "## Die Fed", "## La Fed"}) + "\n\n- " +
         say(lang, {"Target range: **", "Rango objetivo: **", "Zielspanne: **", "Fourchette cible : **"}) + pctRange + "**.\n";
    // Meeting blocks are written only when present as objects, so a null or scalar value skips the
    // line.
    if (fed->contains("lastMeeting") && (*fed)["lastMeeting"].is_object()) {
      const json& m = (*fed)["lastMeeting"];
      const std::string d = str(m, "decision");
      // Any decision other than hike or cut, including a missing one, reads as a hold; the wording
      // for a move is fixed at 25 bp.
      t += "- " + say(lang, {"Last meeting (", "Última reunión (", "Letzte Sitzung (", "Dernière réunion ("}) + str(m, "endDate") + "): " +
           (d == "hike" ? say(lang, {"raised rates 25 bp", "subió los tipos 25 pb", "Zinsen um 25 Bp angehoben", "hausse de 25 pb"})
            : d == "cut" ? say(lang, {"cut rates 25 bp", "bajó los tipos 25 pb", "Zinsen um 25 Bp gesenkt", "baisse de 25 pb"})
                         : say(lang, {"held rates", "mantuvo los tipos", "Zinsen unverändert", "taux inchangés"})) + ".\n";
    }
    if (fed->contains("nextMeeting") && (*fed)["nextMeeting"].is_object()) {
      const json& m = (*fed)["nextMeeting"];
      const std::string f = str(m, "forecast");
      // substr(8) keeps only the day of endDate, so a start of "YYYY-MM-16" and an end of
      // "YYYY-MM-17" print as "YYYY-MM-16–17".
      t += "- " + say(lang, {"Next meeting: ", "Próxima reunión: ", "Nächste Sitzung: ", "Prochaine réunion : "}) + str(m, "date") + "–" +
           str(m, "endDate").substr(8) + "; " + say(lang, {"consensus expects ", "el consenso espera ", "Konsens erwartet ", "le consensus attend "}) +
           (f == "hike" ? say(lang, {"a 25 bp hike", "una subida de 25 pb", "eine Anhebung um 25 Bp", "une hausse de 25 pb"})
            : f == "cut" ? say(lang, {"a 25 bp cut", "una bajada de 25 pb", "eine Senkung um 25 Bp", "une baisse de 25 pb"})
                         : say(lang, {"a hold", "que se mantengan", "unveränderte Zinsen", "un statu quo"})) + ".\n";
    }
    t += "\n";
  }
  if (curve) {
    t += say(lang, {"## Treasury yield curve", "## Curva de rendimientos del Tesoro", "## US-Zinskurve", "## Courbe des taux du Trésor"}) +
         "\n\n| " + say(lang, {"Tenor", "Plazo", "Laufzeit", "Échéance"}) + " | " + say(lang, {"Yield", "Rendimiento", "Rendite", "Rendement"}) +
         " | " + say(lang, {"Day", "Día", "Tag", "Jour"}) + " | " + say(lang, {"1 month", "1 mes", "1 Monat", "1 mois"}) + " |\n|---|---|---|---|\n";
    // One row per tenor: the yield to three decimals, then the one-day and one-month changes
    // through basisPoints.
    for (const auto& row : (*curve)["tenors"])
      t += "| " + str(row, "label") + " | " + fixed(num(row, "yield"), 3) + "% | " + basisPoints(num(row, "changeBp")) + " | " +
           basisPoints(num(row, "change1mBp")) + " |\n";
    const double spread = num(*curve, "spread10y3mBp");
    // The spread's size is written without a sign and its direction is put in words. For example,
    // -42 goes through basisPoints(42) to "+42 bp", substr(1) drops the "+", and the text says the
    // curve is inverted. A spread of exactly 0 keeps the whole string, since basisPoints(0) has no
    // "+", and is described as normal because the test is spread >= 0.
    t += "\n" + say(lang, {"The 10-year trades ", "El bono a 10 años cotiza ", "Die 10-jährige Rendite liegt ", "Le 10 ans se traite "}) +
         basisPoints(std::abs(spread)).substr(spread == 0 ? 0 : 1) + " " +
         (spread >= 0 ? say(lang, {"above the 3-month bill: a normal, upward-sloping curve.",
                                   "por encima de la letra a 3 meses: curva normal, con pendiente positiva.",
                                   "über der 3-Monats-Rendite: eine normale, steigende Kurve.",
                                   "au-dessus du 3 mois : une courbe normale, pentue."})
                      : say(lang, {"below the 3-month bill: the curve is inverted.",
                                   "por debajo de la letra a 3 meses: la curva está invertida.",
                                   "unter der 3-Monats-Rendite: die Kurve ist invers.",
                                   "sous le 3 mois : la courbe est inversée."})) + "\n\n";
  }
  // A calendar output with no events adds no section.
  if (cal && !(*cal)["events"].empty()) {
    t += say(lang, {"## Key releases", "## Publicaciones clave", "## Wichtige Veröffentlichungen", "## Publications clés"}) + "\n\n";
    int k = 0;
    for (const auto& e : (*cal)["events"]) {
      // Lists at most eight events.
      if (k++ >= 8) break;
      const std::string unit = str(e, "unit");
      // Figures in "K" units are whole numbers and every other unit gets one decimal: 210 with "K"
      // shows "210K", and 3.14 with "%" shows "3.1%". A missing or null figure shows as a dash.
      const int d = unit == "K" ? 0 : 1;
      auto figure = [&](const char* key) { return has(e, key) ? fixed(num(e, key), d) + unit : std::string("—"); };
      t += "- " + str(e, "date") + " · " + str(e, "name") + " (" + str(e, "period") + "): ";
      // Released events compare the actual with the forecast; pending ones show the forecast and
      // the previous value. A missing "released" flag counts as pending.
      if (e.value("released", false))
        t += say(lang, {"actual ", "dato ", "Ist ", "réel "}) + "**" + figure("actual") + "** " +
             say(lang, {"vs forecast ", "frente a previsión ", "vs. Prognose ", "vs prévision "}) + figure("forecast");
      else
        t += say(lang, {"forecast ", "previsión ", "Prognose ", "prévision "}) + figure("forecast") + ", " +
             say(lang, {"previous ", "anterior ", "vorher ", "précédent "}) + figure("previous");
      t += "\n";
    }
  }
  // No confidence is set here, so compose() derives it from the steps and the understanding.
  c.text = t;
  c.suggestions = {say(lang, {"How are markets today?", "¿Cómo van los mercados hoy?", "Wie laufen die Märkte heute?",
                              "Comment vont les marchés aujourd'hui ?"}),
                   say(lang, {"Latest news and sentiment on $SPY", "Noticias y sentimiento recientes de $SPY",
                              "Neueste Nachrichten und Stimmung zu $SPY", "Dernières actualités et sentiment sur $SPY"}),
                   say(lang, {"Chart TLT over 6 months", "Gráfico de TLT en 6 meses", "Chart von TLT über 6 Monate",
                              "Graphique de TLT sur 6 mois"})};
  return c;
}

}  // namespace vask::assistant::compose_parts
