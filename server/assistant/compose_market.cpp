// Writers for market-wide answers: movers, sectors, the market overview.
#include <algorithm>

#include "assistant/charts.h"
#include "assistant/compose_parts.h"
#include "assistant/locale_text.h"

namespace vask::assistant::compose_parts {

namespace {
std::string marketsToday(Lang lang) {
  return say(lang, {"How are markets today?", "¿Cómo van los mercados hoy?", "Wie laufen die Märkte heute?",
                    "Comment vont les marchés aujourd'hui ?"});
}
std::string moversToday(Lang lang) {
  return say(lang, {"Top movers today", "Mayores movimientos de hoy", "Größte Bewegungen heute", "Plus fortes variations du jour"});
}
}  // namespace

namespace {

std::string marketLabel(Lang lang, const std::string& market) {
  if (market == "CRYPTO") return say(lang, {"crypto", "cripto", "Krypto", "crypto"});
  if (market == "EU") return say(lang, {"European stocks", "acciones europeas", "europäische Aktien", "actions européennes"});
  if (market == "ASIA") return say(lang, {"Asian stocks", "acciones asiáticas", "asiatische Aktien", "actions asiatiques"});
  return say(lang, {"US stocks", "acciones de EE. UU.", "US-Aktien", "actions américaines"});
}

std::string symbolTableHead(Lang lang) {
  return say(lang, {"| Symbol | Name | Price | Change |", "| Símbolo | Nombre | Precio | Cambio |", "| Symbol | Name | Kurs | Veränderung |",
                    "| Symbole | Nom | Cours | Variation |"}) +
         "\n|---|---|---|---|\n";
}

std::string symbolRow(const ComposeInput& in, const json& r) {
  return "| " + str(r, "symbol") + " | " + str(r, "name") + " | " + money(in.universe, str(r, "symbol"), num(r, "price"), in.lang) +
         " | " + signedPercent(num(r, "changePercent"), 2, in.lang) + " |\n";
}

std::string moversTableText(const ComposeInput& in, const json& rows, const std::string& side) {
  std::string t = symbolTableHead(in.lang);
  int n = 0;
  for (const auto& r : rows) {
    if (str(r, "side") != side) continue;
    t += symbolRow(in, r);
    ++n;
  }
  return n ? t : std::string();
}

std::string breadthLine(Lang lang, const json& b) {
  return std::to_string(b.value("advancers", 0)) + say(lang, {" advancing, ", " al alza, ", " im Plus, ", " en hausse, "}) +
         std::to_string(b.value("decliners", 0)) + say(lang, {" declining, average ", " a la baja, media ", " im Minus, Durchschnitt ",
                                                              " en baisse, moyenne "}) +
         signedPercent(num(b, "averageChangePercent"), 2, lang);
}

// "A leads (+1.2%) and B lags (-0.8%)" in the language; `joiner` sits between the halves.
std::string leadsAndLags(Lang lang, const std::string& lead, const std::string& leadChange, const std::string& lag,
                         const std::string& lagChange, bool withAnd) {
  const std::string a = withAnd ? say(lang, {" and ", " y ", " und ", " et "}) : ", ";
  switch (lang) {
    case Lang::Es: return lead + " lidera (" + leadChange + ")" + a + lag + " se queda atrás (" + lagChange + ")";
    case Lang::De: return lead + " führt (" + leadChange + ")" + a + lag + " hinkt hinterher (" + lagChange + ")";
    case Lang::Fr: return lead + " mène (" + leadChange + ")" + a + lag + " est à la traîne (" + lagChange + ")";
    case Lang::En: break;
  }
  return lead + " leads (" + leadChange + ")" + a + lag + " lags (" + lagChange + ")";
}

const json* firstOfSide(const json& rows, const std::string& side) {
  for (const auto& r : rows)
    if (str(r, "side") == side) return &r;
  return nullptr;
}

}  // namespace

Composition composeMovers(const ComposeInput& in) {
  Composition c;
  const json* mv = output(in.steps, {"get_stock_movers"});
  if (!mv) return c;
  const Lang lang = in.lang;
  const json& rows = (*mv)["movers"];
  std::string t = say(lang, {"**Top movers — ", "**Mayores movimientos — ", "**Größte Bewegungen — ", "**Plus fortes variations — "}) +
                  marketLabel(lang, str(*mv, "market")) + "** (" + breadthLine(lang, (*mv)["breadth"]) + ")\n\n";
  if (rows.empty()) {
    t += say(lang, {"Nothing in this market has moved yet in the current session.",
                    "Nada se ha movido todavía en este mercado en la sesión actual.",
                    "In diesem Markt hat sich in der laufenden Sitzung noch nichts bewegt.",
                    "Rien n'a encore bougé sur ce marché pendant la séance en cours."});
  } else if (str(*mv, "side") == "active") {
    t += say(lang, {"**Most active by traded value**", "**Más negociados por valor**", "**Meistgehandelt nach Umsatz**",
                    "**Plus actifs en valeur échangée**"}) +
         "\n\n" + moversTableText(in, rows, "active");
  } else {
    if (auto g = moversTableText(in, rows, "gainer"); !g.empty())
      t += say(lang, {"**Gainers**", "**Subidas**", "**Gewinner**", "**Hausses**"}) + "\n\n" + g + "\n";
    if (auto l = moversTableText(in, rows, "loser"); !l.empty())
      t += say(lang, {"**Losers**", "**Caídas**", "**Verlierer**", "**Baisses**"}) + "\n\n" + l + "\n";
  }
  if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && !(*sec)["rows"].empty()) {
    const json& lead = (*sec)["rows"].front();
    const json& lag = (*sec)["rows"].back();
    t += say(lang, {"By sector, ", "Por sectores, ", "Nach Sektoren: ", "Par secteur, "}) +
         leadsAndLags(lang, str(lead, "sector"), signedPercent(num(lead, "changePercent"), 2, lang), str(lag, "sector"),
                      signedPercent(num(lag, "changePercent"), 2, lang), true) +
         ".\n\n";
  }
  t += say(lang, {"Moves are measured against each asset's previous close in Vask's simulated market.",
                  "Las variaciones se miden frente al cierre anterior de cada activo en el mercado simulado de Vask.",
                  "Die Veränderungen beziehen sich auf den Vortagesschluss jedes Werts in Vasks simuliertem Markt.",
                  "Les variations sont mesurées par rapport à la clôture précédente de chaque actif sur le marché simulé de Vask."});
  c.text = t;
  if (!rows.empty()) c.chartData = moversTable(*mv);
  const json* up = firstOfSide(rows, "gainer");
  const json* down = firstOfSide(rows, "loser");
  if (up) {
    const std::string s = str(*up, "symbol");
    c.suggestions.push_back(say(in.lang, {"Why is " + s + " up today?", "¿Por qué sube " + s + " hoy?", "Warum steigt " + s + " heute?",
                                          "Pourquoi " + s + " monte aujourd'hui ?"}));
  }
  if (down) {
    const std::string s = str(*down, "symbol");
    c.suggestions.push_back(say(in.lang, {"Why is " + s + " down today?", "¿Por qué baja " + s + " hoy?", "Warum fällt " + s + " heute?",
                                          "Pourquoi " + s + " baisse aujourd'hui ?"}));
  }
  if (!down) c.suggestions.push_back(say(in.lang, {"Top losers today", "Mayores caídas de hoy", "Größte Verlierer heute", "Plus fortes baisses du jour"}));
  if (!up) c.suggestions.push_back(say(in.lang, {"Top gainers today", "Mayores subidas de hoy", "Größte Gewinner heute", "Plus fortes hausses du jour"}));
  c.suggestions.push_back(marketsToday(in.lang));
  return c;
}

Composition composeSector(const ComposeInput& in) {
  Composition c;
  const json* sec = output(in.steps, {"get_sector_performance"});
  if (!sec) return c;
  const json& rows = (*sec)["rows"];
  if (rows.empty()) return c;
  const Lang lang = in.lang;
  const auto pct = [&](double v) { return signedPercent(v, 2, lang); };
  std::string t;
  if (!has(*sec, "sector")) {
    t = say(lang, {"**US sector performance today** (market average ", "**Sectores de EE. UU. hoy** (media del mercado ",
                   "**US-Sektoren heute** (Marktdurchschnitt ", "**Secteurs américains aujourd'hui** (moyenne du marché "}) +
        pct(num(*sec, "marketChangePercent")) + ")\n\n";
    t += say(lang, {"| Sector | Change | Best | Worst |", "| Sector | Cambio | Mejor | Peor |", "| Sektor | Veränderung | Bester | Schwächster |",
                    "| Secteur | Variation | Meilleur | Pire |"}) +
         "\n|---|---|---|---|\n";
    for (const auto& r : rows) {
      t += "| " + str(r, "sector") + " | " + pct(num(r, "changePercent")) + " | ";
      t += has(r, "best") ? str(r["best"], "symbol") + " " + pct(num(r["best"], "changePercent")) : "—";
      t += " | ";
      t += has(r, "worst") ? str(r["worst"], "symbol") + " " + pct(num(r["worst"], "changePercent")) : "—";
      t += " |\n";
    }
    const std::string first = "**" + str(rows.front(), "sector") + "**", last = "**" + str(rows.back(), "sector") + "**";
    t += "\n" + say(lang, {first + " leads and " + last + " lags.", first + " lidera y " + last + " se queda atrás.",
                           first + " führt und " + last + " hinkt hinterher.", first + " mène et " + last + " est à la traîne."});
    const std::string lead = str(rows.front(), "sector");
    c.suggestions = {say(in.lang, {"How is the " + lead + " sector doing?", "¿Cómo va el sector " + lead + "?",
                                   "Wie läuft der Sektor " + lead + "?", "Comment se porte le secteur " + lead + " ?"}),
                     moversToday(in.lang), marketsToday(in.lang)};
  } else {
    const std::string group = has(*sec, "industry") ? str(*sec, "industry") : str(*sec, "sector");
    const double avg = num(*sec, "averageChangePercent"), market = num(*sec, "marketChangePercent");
    const std::string members = std::to_string(sec->value("members", 0)), up = std::to_string(sec->value("advancers", 0));
    const bool ahead = avg >= market;
    t = say(lang, {"**" + group + " today:** an average of " + pct(avg) + " across " + members + " US stocks (" + up + " up), " +
                       (ahead ? "ahead of" : "behind") + " the market average of " + pct(market) + ".",
                   "**" + group + " hoy:** una media de " + pct(avg) + " en " + members + " acciones de EE. UU. (" + up + " al alza), " +
                       (ahead ? "por delante de" : "por detrás de") + " la media del mercado de " + pct(market) + ".",
                   "**" + group + " heute:** im Schnitt " + pct(avg) + " über " + members + " US-Aktien (" + up + " im Plus), " +
                       (ahead ? "vor" : "hinter") + " dem Marktdurchschnitt von " + pct(market) + ".",
                   "**" + group + " aujourd'hui :** une moyenne de " + pct(avg) + " sur " + members + " actions américaines (" + up +
                       " en hausse), " + (ahead ? "devant" : "derrière") + " la moyenne du marché de " + pct(market) + "."});
    if (has(*sec, "etf"))
      t += say(lang, {" The sector fund ", " El fondo sectorial ", " Der Sektorfonds ", " Le fonds sectoriel "}) + str((*sec)["etf"], "symbol") +
           say(lang, {" is ", " está en ", " liegt bei ", " est à "}) + pct(num((*sec)["etf"], "changePercent")) + ".";
    t += "\n\n" + symbolTableHead(lang);
    std::size_t shown = 0;
    for (const auto& r : rows) {
      if (shown++ >= 12) break;
      t += symbolRow(in, r);
    }
    if (rows.size() > shown)
      t += "\n_" + std::to_string(rows.size() - shown) +
           say(lang, {" more in the table below._", " más en la tabla de abajo._", " weitere in der Tabelle unten._",
                      " de plus dans le tableau ci-dessous._"}) +
           "\n";
    t += say(lang, {"\nLeader: **", "\nLíder: **", "\nSpitzenreiter: **", "\nEn tête : **"}) + str(rows.front(), "symbol") + "** (" +
         pct(num(rows.front(), "changePercent")) +
         say(lang, {"); laggard: **", "); rezagado: **", "); Schlusslicht: **", ") ; lanterne rouge : **"}) + str(rows.back(), "symbol") +
         "** (" + pct(num(rows.back(), "changePercent")) + ").";
    const std::string s = str(rows.front(), "symbol");
    c.suggestions = {say(in.lang, {"Why is " + s + " moving today?", "¿Por qué se mueve " + s + " hoy?", "Warum bewegt sich " + s + " heute?",
                                   "Pourquoi " + s + " bouge aujourd'hui ?"}),
                     say(in.lang, {"Compare " + s + " with its peers", "Compara " + s + " con sus comparables",
                                   "Vergleiche " + s + " mit seinen Wettbewerbern", "Compare " + s + " à ses pairs"}),
                     moversToday(in.lang)};
  }
  if (const json* q = output(in.steps, {"get_realtime_quote"}))
    t = titled(*q) + say(lang, {" is ", " ", " ", " est "}) + directionIn(lang, num(*q, "changePercent")) + " " + sessionWordIn(lang, *q) +
        ".\n\n" + t;
  c.text = t;
  c.chartData = sectorTable(*sec);
  return c;
}

Composition composeMarketOverview(const ComposeInput& in) {
  Composition c;
  const json* ov = output(in.steps, {"get_market_overview"});
  if (!ov) return c;
  const json& session = (*ov)["session"];
  const Lang lang = in.lang;
  const auto pct = [&](double v) { return signedPercent(v, 2, lang); };
  const std::string phase = str(session, "phase");
  std::string t = say(lang, {"**Markets right now** — ", "**Mercados ahora** — ", "**Märkte jetzt** — ", "**Marchés en ce moment** — "}) +
                  str(session, "venue") + " " +
                  (phase == "open"   ? say(lang, {"is open", "está abierto", "ist geöffnet", "est ouvert"})
                   : phase == "pre"  ? say(lang, {"is in pre-market trading", "está en preapertura", "ist im vorbörslichen Handel",
                                                  "est en pré-marché"})
                   : phase == "post" ? say(lang, {"is in after-hours trading", "está en negociación después del cierre",
                                                  "ist im nachbörslichen Handel", "est en après-bourse"})
                                     : say(lang, {"is closed", "está cerrado", "ist geschlossen", "est fermé"}));
  if (has(session, "holiday")) t += " (" + str(session, "holiday") + ")";
  t += ".\n\n" +
       say(lang, {"| Index | Level | Change |", "| Índice | Nivel | Cambio |", "| Index | Stand | Veränderung |", "| Indice | Niveau | Variation |"}) +
       "\n|---|---|---|\n";
  for (const auto& r : (*ov)["rows"])
    t += "| " + str(r, "name") + " | " + money(in.universe, str(r, "symbol"), num(r, "price"), lang) + " | " + pct(num(r, "changePercent")) + " |\n";
  t += say(lang, {"\n- **Breadth:** ", "\n- **Amplitud:** ", "\n- **Marktbreite:** ", "\n- **Étendue :** "}) +
       breadthLine(lang, (*ov)["breadth"]) + ".\n";
  if (has(*ov, "leadingSector"))
    t += say(lang, {"- **Sectors:** ", "- **Sectores:** ", "- **Sektoren:** ", "- **Secteurs :** "}) +
         leadsAndLags(lang, str((*ov)["leadingSector"], "sector"), pct(num((*ov)["leadingSector"], "changePercent")),
                      str((*ov)["laggingSector"], "sector"), pct(num((*ov)["laggingSector"], "changePercent")), false) +
         ".\n";
  if (!(*ov)["crossAsset"].empty()) {
    t += say(lang, {"- **Across assets:** ", "- **Otros activos:** ", "- **Anlageklassen:** ", "- **Autres actifs :** "});
    bool first = true;
    for (const auto& r : (*ov)["crossAsset"]) {
      t += (first ? std::string() : say(lang, {"; ", "; ", "; ", " ; "})) + str(r, "name") + " " + money(in.universe, str(r, "symbol"), num(r, "price"), lang) + " (" +
           pct(num(r, "changePercent")) + ")";
      first = false;
    }
    t += ".\n";
  }
  if (const json* mv = output(in.steps, {"get_stock_movers"}); mv && !(*mv)["movers"].empty()) {
    const json* up = firstOfSide((*mv)["movers"], "gainer");
    const json* down = firstOfSide((*mv)["movers"], "loser");
    if (up)
      t += say(lang, {"- **Biggest gain:** ", "- **Mayor subida:** ", "- **Größter Gewinn:** ", "- **Plus forte hausse :** "}) +
           str(*up, "symbol") + " " + pct(num(*up, "changePercent")) + ".\n";
    if (down)
      t += say(lang, {"- **Biggest loss:** ", "- **Mayor caída:** ", "- **Größter Verlust:** ", "- **Plus forte baisse :** "}) +
           str(*down, "symbol") + " " + pct(num(*down, "changePercent")) + ".\n";
  }
  c.text = t;
  if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && !(*sec)["rows"].empty())
    c.chartData = sectorTable(*sec);
  c.suggestions = {say(in.lang, {"Top gainers today", "Mayores subidas de hoy", "Größte Gewinner heute", "Plus fortes hausses du jour"}),
                   say(in.lang, {"How is the technology sector doing?", "¿Cómo va el sector tecnológico?", "Wie läuft der Technologiesektor?",
                                 "Comment se porte le secteur technologique ?"}),
                   say(in.lang, {"Latest news and sentiment on $SPY", "Noticias y sentimiento recientes de $SPY",
                                 "Neueste Nachrichten und Stimmung zu $SPY", "Dernières actualités et sentiment sur $SPY"})};
  return c;
}

}  // namespace vask::assistant::compose_parts
