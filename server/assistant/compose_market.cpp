// Writers for market-wide answers: movers, sectors, the market overview.
#include <algorithm>

#include "assistant/charts.h"
#include "assistant/compose_parts.h"
#include "assistant/locale_text.h"

namespace vask::assistant::compose_parts {

namespace {
// Builds market-wide chat answers from tool results: markdown text, chart data and follow-up
// suggestions, for top movers, sector performance and the market overview. Each composer finds its
// tool's result by name with output(in.steps, ...) and returns an empty Composition when its main
// tool result is missing. Secondary tool results, such as sector rows in the movers answer or
// movers in the overview, add extra lines only when they are present. The helpers turn result rows
// into markdown tables and lines. Suggestions pass English, Spanish, German and French variants to
// say.
std::string marketsToday(Lang lang) {
  return say(lang, {"How are markets today?", "¿Cómo van los mercados hoy?", "Wie laufen die Märkte heute?",
                    "Comment vont les marchés aujourd'hui ?"});
}
// Shared by both branches of composeSector as a follow-up suggestion.
std::string moversToday(Lang lang) {
  return say(lang, {"Top movers today", "Mayores movimientos de hoy", "Größte Bewegungen heute", "Plus fortes variations du jour"});
}
}  // namespace

namespace {

// Any code other than the three listed, including a missing market field, reads as US stocks.
std::string marketLabel(const std::string& market) {
  if (market == "CRYPTO") return "crypto";
  if (market == "EU") return "European stocks";
  if (market == "ASIA") return "Asian stocks";
  return "US stocks";
}

// Keeps only rows whose side equals the given side, in their given order. Returns an empty string
// when no row matches, so callers can leave out the section heading as well as the table.
std::string moversTableText(const ComposeInput& in, const json& rows, const std::string& side) {
  std::string t = "| Symbol | Name | Price | Change |\n|---|---|---|---|\n";
  int n = 0;
  for (const auto& r : rows) {
    if (str(r, "side") != side) continue;
    t += "| " + str(r, "symbol") + " | " + str(r, "name") + " | " + money(in.universe, str(r, "symbol"), num(r, "price")) +
         " | " + signedPercent(num(r, "changePercent")) + " |\n";
    ++n;
  }
  return n ? t : std::string();
}

// Counts missing from the breadth object print as 0. For example, 320 advancers and 180 decliners
// give "320 advancing, 180 declining, average " followed by the signed average.
std::string breadthLine(const json& b) {
  return std::to_string(b.value("advancers", 0)) + " advancing, " + std::to_string(b.value("decliners", 0)) +
         " declining, average " + signedPercent(num(b, "averageChangePercent"));
}

// Returns a pointer into rows, so it is valid only while rows lives. Callers treat the first match
// as the headline mover, which makes the order of the rows decide which mover is named.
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
  const json& rows = (*mv)["movers"];
  std::string t = "**Top movers — " + marketLabel(str(*mv, "market")) + "** (" + breadthLine((*mv)["breadth"]) + ")\n\n";
  if (rows.empty()) {
    t += "Nothing in this market has moved yet in the current session.";
  } else if (str(*mv, "side") == "active") {
    t += "**Most active by traded value**\n\n" + moversTableText(in, rows, "active");
  } else {
    if (auto g = moversTableText(in, rows, "gainer"); !g.empty()) t += "**Gainers**\n\n" + g + "\n";
    if (auto l = moversTableText(in, rows, "loser"); !l.empty()) t += "**Losers**\n\n" + l + "\n";
  }
  // The first sector row is named as the leader and the last as the laggard, so the order of the
  // rows decides the names. A single row names the same sector both ways.
  if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && !(*sec)["rows"].empty()) {
    const json& lead = (*sec)["rows"].front();
    const json& lag = (*sec)["rows"].back();
    t += "By sector, " + str(lead, "sector") + " leads (" + signedPercent(num(lead, "changePercent")) + ") and " +
         str(lag, "sector") + " lags (" + signedPercent(num(lag, "changePercent")) + ").\n\n";
  }
  t += "Moves are measured against each asset's previous close in Vask's simulated market.";
  c.text = t;
  if (!rows.empty()) c.chartData = moversTable(*mv);
  // The suggestions always come to three. Each missing side is replaced by a prompt for that list,
  // so an "active" result with no gainer or loser rows yields "Top losers", then "Top gainers",
  // then the markets question.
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

// Handles two shapes of sector result. Without a "sector" key it is a table of all sectors. With
// one, it is the member stocks of one sector or industry. Empty rows return an empty Composition.
Composition composeSector(const ComposeInput& in) {
  Composition c;
  const json* sec = output(in.steps, {"get_sector_performance"});
  if (!sec) return c;
  const json& rows = (*sec)["rows"];
  if (rows.empty()) return c;
  std::string t;
  if (!has(*sec, "sector")) {
    t = "**US sector performance today** (market average " + signedPercent(num(*sec, "marketChangePercent")) + ")\n\n";
    t += "| Sector | Change | Best | Worst |\n|---|---|---|---|\n";
    for (const auto& r : rows) {
      t += "| " + str(r, "sector") + " | " + signedPercent(num(r, "changePercent")) + " | ";
      // A sector row without a best or worst entry shows a dash in that cell.
      t += has(r, "best") ? str(r["best"], "symbol") + " " + signedPercent(num(r["best"], "changePercent")) : "—";
      t += " | ";
      t += has(r, "worst") ? str(r["worst"], "symbol") + " " + signedPercent(num(r["worst"], "changePercent")) : "—";
      t += " |\n";
    }
    t += "\n**" + str(rows.front(), "sector") + "** leads and **" + str(rows.back(), "sector") + "** lags.";
    const std::string lead = str(rows.front(), "sector");
    c.suggestions = {say(in.lang, {"How is the " + lead + " sector doing?", "¿Cómo va el sector " + lead + "?",
                                   "Wie läuft der Sektor " + lead + "?", "Comment se porte le secteur " + lead + " ?"}),
                     moversToday(in.lang), marketsToday(in.lang)};
  } else {
    // When both are present, the industry name is used in the heading instead of the sector name.
    const std::string group = has(*sec, "industry") ? str(*sec, "industry") : str(*sec, "sector");
    const double avg = num(*sec, "averageChangePercent"), market = num(*sec, "marketChangePercent");
    // A tie with the market average reads as "ahead of".
    t = "**" + group + " today:** an average of " + signedPercent(avg) + " across " +
        std::to_string(sec->value("members", 0)) + " US stocks (" + std::to_string(sec->value("advancers", 0)) +
        " up), " + (avg >= market ? "ahead of" : "behind") + " the market average of " + signedPercent(market) + ".";
    if (has(*sec, "etf"))
      t += " The sector fund " + str((*sec)["etf"], "symbol") + " is " + signedPercent(num((*sec)["etf"], "changePercent")) + ".";
    t += "\n\n| Symbol | Name | Price | Change |\n|---|---|---|---|\n";
    std::size_t shown = 0;
    for (const auto& r : rows) {
      if (shown++ >= 12) break;
      t += "| " + str(r, "symbol") + " | " + str(r, "name") + " | " + money(in.universe, str(r, "symbol"), num(r, "price")) +
           " | " + signedPercent(num(r, "changePercent")) + " |\n";
    }
    if (rows.size() > shown) t += "\n_" + std::to_string(rows.size() - shown) + " more in the table below._\n";
    t += "\nLeader: **" + str(rows.front(), "symbol") + "** (" + signedPercent(num(rows.front(), "changePercent")) +
         "); laggard: **" + str(rows.back(), "symbol") + "** (" + signedPercent(num(rows.back(), "changePercent")) + ").";
    const std::string s = str(rows.front(), "symbol");
    c.suggestions = {say(in.lang, {"Why is " + s + " moving today?", "¿Por qué se mueve " + s + " hoy?", "Warum bewegt sich " + s + " heute?",
                                   "Pourquoi " + s + " bouge aujourd'hui ?"}),
                     say(in.lang, {"Compare " + s + " with its peers", "Compara " + s + " con sus comparables",
                                   "Vergleiche " + s + " mit seinen Wettbewerbern", "Compare " + s + " à ses pairs"}),
                     moversToday(in.lang)};
  }
  // When a quote result is also present, its one-line status is placed in front of the sector
  // text.
  if (const json* q = output(in.steps, {"get_realtime_quote"}))
    t = titled(*q) + " is " + direction(num(*q, "changePercent")) + " " + sessionWord(*q) + ".\n\n" + t;
  c.text = t;
  // Always set here, because the function has already returned if the rows were empty.
  c.chartData = sectorTable(*sec);
  return c;
}

Composition composeMarketOverview(const ComposeInput& in) {
  Composition c;
  const json* ov = output(in.steps, {"get_market_overview"});
  if (!ov) return c;
  const json& session = (*ov)["session"];
  const std::string phase = str(session, "phase");
  // Any phase other than open, pre or post, including an empty one, reads as closed.
  std::string t = "**Markets right now** — " + str(session, "venue") + " " +
                  (phase == "open" ? "is open" : phase == "pre" ? "is in pre-market trading"
                                                : phase == "post" ? "is in after-hours trading" : "is closed");
  if (has(session, "holiday")) t += " (" + str(session, "holiday") + ")";
  t += ".\n\n| Index | Level | Change |\n|---|---|---|\n";
  for (const auto& r : (*ov)["rows"])
    t += "| " + str(r, "name") + " | " + money(in.universe, str(r, "symbol"), num(r, "price")) + " | " +
         signedPercent(num(r, "changePercent")) + " |\n";
  t += "\n- **Breadth:** " + breadthLine((*ov)["breadth"]) + ".\n";
  // The sectors line is written only when leadingSector is present, and it reads laggingSector
  // alongside it.
  if (has(*ov, "leadingSector"))
    t += "- **Sectors:** " + str((*ov)["leadingSector"], "sector") + " leads (" +
         signedPercent(num((*ov)["leadingSector"], "changePercent")) + "), " + str((*ov)["laggingSector"], "sector") +
         " lags (" + signedPercent(num((*ov)["laggingSector"], "changePercent")) + ").\n";
  if (!(*ov)["crossAsset"].empty()) {
    t += "- **Across assets:** ";
    // The first-entry flag puts "; " between entries but not before the first.
    bool first = true;
    for (const auto& r : (*ov)["crossAsset"]) {
      t += std::string(first ? "" : "; ") + str(r, "name") + " " + money(in.universe, str(r, "symbol"), num(r, "price")) +
           " (" + signedPercent(num(r, "changePercent")) + ")";
      first = false;
    }
    t += ".\n";
  }
  // Adds the first gainer and first loser rows as the biggest moves. Either line is left out when
  // no row has that side.
  if (const json* mv = output(in.steps, {"get_stock_movers"}); mv && !(*mv)["movers"].empty()) {
    const json* up = firstOfSide((*mv)["movers"], "gainer");
    const json* down = firstOfSide((*mv)["movers"], "loser");
    if (up) t += "- **Biggest gain:** " + str(*up, "symbol") + " " + signedPercent(num(*up, "changePercent")) + ".\n";
    if (down) t += "- **Biggest loss:** " + str(*down, "symbol") + " " + signedPercent(num(*down, "changePercent")) + ".\n";
  }
  c.text = t;
  // chartData stays at its default unless a sector result with rows exists.
  if (const json* sec = output(in.steps, {"get_sector_performance"}); sec && !(*sec)["rows"].empty())
    c.chartData = sectorTable(*sec);
  // The overview offers the same three suggestions whatever the data shows.
  c.suggestions = {say(in.lang, {"Top gainers today", "Mayores subidas de hoy", "Größte Gewinner heute", "Plus fortes hausses du jour"}),
                   say(in.lang, {"How is the technology sector doing?", "¿Cómo va el sector tecnológico?", "Wie läuft der Technologiesektor?",
                                 "Comment se porte le secteur technologique ?"}),
                   say(in.lang, {"Latest news and sentiment on $SPY", "Noticias y sentimiento recientes de $SPY",
                                 "Neueste Nachrichten und Stimmung zu $SPY", "Dernières actualités et sentiment sur $SPY"})};
  return c;
}

}  // namespace vask::assistant::compose_parts
