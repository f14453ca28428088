/*
 * Turns a dashboard widget's context line into a six-part market brief: parseWidgetContext reads
 * the title and id from a prompt that opens with "[Widget Context: <title> | <id>]", podOfWidget
 * maps the id to a pod, planWidgetTools lists the tool calls for that pod, and composeWidgetBrief
 * reads the executed steps back into fixed sections. The planner and the section builders must
 * agree on tool names, because the builders look outputs up by tool name and fall back to a
 * LOW-confidence brief when the ones they rely on are missing. Call ids come from a hash, so the
 * same salt and plan always give the same ids.
 */
#include "assistant/widget_brief.h"

#include <cmath>
#include <cstdio>

#include "assistant/compose_parts.h"
#include "assistant/format.h"
#include "market/counter_random.h"

namespace vask::assistant {

namespace mk = vask::market;
using compose_parts::num;
using compose_parts::output;
using compose_parts::str;

namespace {

constexpr std::string_view kPrefix = "[Widget Context: ";

std::string pct(double v) { return signedPercent(v, 2); }

// The id hashes the salt, the call's position and its label, then prints 16 zero-padded hex
// digits. "call_" plus 16 digits plus the terminator is 22 bytes, which fits the 24-byte buffer.
ToolCall call(std::string tool, std::string displayName, json args, const std::string& salt, std::size_t index) {
  ToolCall c;
  char id[24];
  const std::uint64_t h = mk::hashKey(mk::hashText(salt), static_cast<std::uint64_t>(index), mk::hashText(displayName));
  std::snprintf(id, sizeof id, "call_%016llx", static_cast<unsigned long long>(h));
  c.id = id;
  c.tool = std::move(tool);
  c.displayName = std::move(displayName);
  c.args = std::move(args);
  return c;
}

// Returns a pointer into `rows` to the first row, in list order, whose "side" matches, or null
// when none does.
const json* firstOfSide(const json& rows, std::string_view side) {
  for (const auto& r : rows)
    if (r.value("side", "") == side) return &r;
  return nullptr;
}

// Formats a row as its symbol followed by its signed change percent in parentheses. A missing row
// reads "none", so the sentence still parses when one side has no movers.
std::string moverText(const json* row) {
  if (!row) return "none";
  return str(*row, "symbol") + " (" + pct(num(*row, "changePercent")) + ")";
}

// The five texts of a brief, each placed under its own heading by composeWidgetBrief; `confidence`
// holds HIGH, MODERATE or LOW.
struct Sections {
  std::string changed, matters, risk, confidence, watch;
};

// Breadth, leadership and dispersion of the US market from the overview, the sector table and movers.
Sections equitySections(const std::vector<ExecutedStep>& steps, bool heatmap) {
  Sections s;
  const json* ov = output(steps, {"get_market_overview"});
  const json* sec = output(steps, {"get_sector_performance"});
  const json* mv = output(steps, {"get_stock_movers"});
  // Movers are optional here, but without the overview or the sector table no figure below could
  // be computed.
  if (!ov || !sec) {
    s.changed = "The market data for this widget could not be read at this instant.";
    s.matters = "Without the breadth and sector figures there is no basis for a read.";
    s.risk = "Acting on a view the data does not support.";
    s.confidence = "LOW";
    s.watch = "- The next refresh of the widget's data.";
    return s;
  }
  const json& b = (*ov)["breadth"];
  const int up = b.value("advancers", 0), down = b.value("decliners", 0);
  const double avg = num(b, "averageChangePercent");
  // If no ^GSPC row is present, the index move stays 0, and 0 counts as an up move when it is
  // compared with breadth below.
  double index = 0;
  std::string indexName = "S&P 500";
  for (const auto& r : (*ov)["rows"])
    if (str(r, "symbol") == "^GSPC") index = num(r, "changePercent");
  const json& rows = (*sec)["rows"];
  // The first sector row is reported as the leader and the last as the laggard, so this relies on
  // the table's order. An empty table yields empty names and zero changes.
  const json& lead = rows.empty() ? json::object() : rows.front();
  const json& lag = rows.empty() ? json::object() : rows.back();
  const double spread = num(lead, "changePercent") - num(lag, "changePercent");
  // With no decliners the ratio is 99 if anything advanced, or 1 if nothing moved. For example,
  // 320 up and 180 down gives 1.78, which is broad; 260 up and 240 down gives 1.08, which is
  // narrow.
  const double ratio = down > 0 ? static_cast<double>(up) / down : (up > 0 ? 99.0 : 1.0);
  const bool broad = ratio >= 1.5 || ratio <= 1 / 1.5;
  // The index and breadth agree when a non-negative index has advancers at least equal to
  // decliners, or a negative index has fewer advancers.
  const bool agrees = (index >= 0) == (up >= down);

  s.changed = indexName + " " + pct(index) + "; " + std::to_string(up) + " advancing vs " + std::to_string(down) +
              " declining (equal-weight average " + pct(avg) + "). " + str(lead, "sector") + " leads (" +
              pct(num(lead, "changePercent")) + "), " + str(lag, "sector") + " lags (" + pct(num(lag, "changePercent")) +
              ").";
  if (mv) {
    s.changed += " Biggest gainer " + moverText(firstOfSide((*mv)["movers"], "gainer")) + ", biggest loser " +
                 moverText(firstOfSide((*mv)["movers"], "loser")) + ".";
  }
  // Thresholds on the leader-laggard gap: above 2 points is strong rotation, above 1 is moderate.
  // For example, +1.8 and -0.7 give a 2.5-point gap, which reads as strong.
  s.matters = std::string(broad ? "Participation is broad" : "Participation is narrow") + ": the advance/decline ratio is " +
              (down > 0 ? grouped(ratio, 2) : std::string("undefined (no decliners)")) + ", and the index move " +
              (agrees ? "is confirmed by" : "runs against") + " the majority of stocks. The " + grouped(spread, 2) +
              "-point gap between the leading and lagging sector " +
              (spread > 2 ? "shows strong rotation" : spread > 1 ? "shows moderate rotation" : "shows little dispersion") +
              (heatmap ? " across the map's tiles." : ".");
  // A divergence outranks narrow breadth; the crowding risk is used only when both checks pass.
  if (!agrees)
    s.risk = "A divergence between the index and its members: a move carried by a few heavyweights can fade when they do.";
  else if (!broad)
    s.risk = "Fragile leadership: with breadth near even, a reversal in " + str(lead, "sector") +
             " would leave the index without support.";
  else
    s.risk = "Crowding into " + str(lead, "sector") + " after a one-sided session; a rotation back into " +
             str(lag, "sector") + " would test the move.";
  // Both conditions give HIGH, one gives MODERATE, and neither gives LOW.
  s.confidence = agrees && broad ? "HIGH" : agrees || broad ? "MODERATE" : "LOW";
  const json& session = (*ov)["session"];
  s.watch = "- Whether breadth holds above or below even (" + std::to_string(up) + "/" + std::to_string(down) + " now).\n" +
            "- " + str(lead, "sector") + " vs " + str(lag, "sector") + ": a narrowing gap means the rotation is stalling.\n" +
            "- The US session (" + str(session, "phase") + "); next open " + str(session, "nextOpen") + ".";
  for (const auto& r : (*ov)["crossAsset"])
    if (str(r, "symbol") == "^TNX") {
      // A yield moves in basis points: the change in percentage points times 100.
      const double yield = num(r, "price"), relative = num(r, "changePercent");
      // The previous yield is recovered from the relative change. For example, 4.2% after +1% was
      // 4.1584%, so the move is 0.0416 points, or +4.2 bp.
      const double bps = 100.0 * (yield - yield / (1.0 + relative / 100.0));
      s.watch += "\n- The 10-year yield at " + grouped(yield, 3) + "% (" + signedNumber(bps, 1) + " bp today).";
    }
  return s;
}

// Crypto's regime from the movers' breadth, Bitcoin and Ether and Bitcoin's technicals.
Sections cryptoSections(const std::vector<ExecutedStep>& steps) {
  Sections s;
  const json* mv = output(steps, {"get_stock_movers"});
  const json* btc = nullptr;
  const json* eth = nullptr;
  for (const auto& step : steps) {
    if (!step.outcome.ok || step.call.tool != "get_crypto_quote") continue;
    if (str(step.outcome.output, "symbol") == "BTC-USD") btc = &step.outcome.output;
    if (str(step.outcome.output, "symbol") == "ETH-USD") eth = &step.outcome.output;
  }
  const json* tech = output(steps, {"get_technical_summary"});
  // Ether's quote and Bitcoin's technicals are optional; only the coins' movers and Bitcoin's
  // quote are required.
  if (!mv || !btc) {
    s.changed = "The crypto data for this widget could not be read at this instant.";
    s.matters = "Without Bitcoin's quote and the coins' breadth there is no basis for a read.";
    s.risk = "Acting on a view the data does not support.";
    s.confidence = "LOW";
    s.watch = "- The next refresh of the widget's data.";
    return s;
  }
  const json& b = (*mv)["breadth"];
  const int up = b.value("advancers", 0), down = b.value("decliners", 0);
  const double btcMove = num(*btc, "changePercent");
  // A missing Ether quote counts as no move, so the Ether-vs-Bitcoin watch line then shows minus
  // Bitcoin's move.
  const double ethMove = eth ? num(*eth, "changePercent") : 0;
  s.changed = "Bitcoin " + pct(btcMove) + " at " + grouped(num(*btc, "price"), 2) + " USD" +
              (eth ? ", Ether " + pct(ethMove) : std::string()) + "; " + std::to_string(up) + " coins up, " +
              std::to_string(down) + " down (average " + pct(num(b, "averageChangePercent")) + "). Leader " +
              moverText(firstOfSide((*mv)["movers"], "gainer")) + ", laggard " +
              moverText(firstOfSide((*mv)["movers"], "loser")) + ".";
  const double vol = tech ? num(*tech, "volatility30d") : 0;
  const std::string trend = tech ? str(*tech, "trend", "mixed") : "mixed";
  // The average coin's move divided by Bitcoin's. It is skipped when Bitcoin moved 0.05% or less
  // either way, to avoid dividing by near zero. For example, +3% on average against +2% for
  // Bitcoin gives 1.5, a high-beta tape; zero or negative values read as a split tape.
  const double beta = std::abs(btcMove) > 0.05 ? num(b, "averageChangePercent") / btcMove : 0;
  s.matters = "Bitcoin's trend reads " + trend + (vol > 0 ? " with 30-day volatility of " + grouped(vol, 1) + "%" : "") +
              ". The average coin moved " + (std::abs(beta) > 0 ? grouped(beta, 2) + "× Bitcoin's move" : "independently of Bitcoin") +
              ", " + (beta > 1.2 ? "a high-beta, risk-seeking tape." : beta > 0 ? "a tape that follows Bitcoin." : "a split tape.");
  // 30-day volatility above 70% selects the liquidation risk. Without technicals, vol is 0, so the
  // trend-break risk is used.
  s.risk = vol > 70 ? "Elevated volatility: liquidations cluster when Bitcoin moves fast, and smaller coins amplify it."
                    : "A break in Bitcoin's trend would carry the smaller coins further, in either direction.";
  // HIGH needs the technicals, Ether's quote, and Bitcoin's direction matching the coins' breadth.
  // Technicals alone give MODERATE, and their absence gives LOW.
  s.confidence = tech && eth && (btcMove >= 0) == (up >= down) ? "HIGH" : tech ? "MODERATE" : "LOW";
  s.watch = "- Bitcoin against its 20-day range (support " + (tech ? grouped(num(*tech, "support20d"), 2) : std::string("n/a")) +
            ", resistance " + (tech ? grouped(num(*tech, "resistance20d"), 2) : std::string("n/a")) + ").\n" +
            "- Whether breadth among coins (" + std::to_string(up) + "/" + std::to_string(down) + ") follows Bitcoin.\n" +
            "- Ether relative to Bitcoin (" + pct(ethMove - btcMove) + " today).";
  return s;
}

}  // namespace

// Leading whitespace is skipped and only the first line is parsed. The title runs up to the last "
// | " before the last ']', so a title may itself contain " | ". For example, "[Widget Context: Top
// Movers | movers]" gives the title "Top Movers" and the id "movers". An empty id or one over 64
// characters is rejected.
std::optional<WidgetContext> parseWidgetContext(std::string_view prompt) {
  const auto start = prompt.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return std::nullopt;
  prompt.remove_prefix(start);
  if (!prompt.starts_with(kPrefix)) return std::nullopt;
  const std::string_view line = prompt.substr(0, prompt.find('\n'));
  const auto close = line.rfind(']');
  const auto bar = line.rfind(" | ", close);
  if (close == std::string_view::npos || bar == std::string_view::npos || bar < kPrefix.size()) return std::nullopt;
  WidgetContext w;
  w.title = std::string(line.substr(kPrefix.size(), bar - kPrefix.size()));
  w.id = std::string(line.substr(bar + 3, close - bar - 3));
  if (w.id.empty() || w.id.size() > 64) return std::nullopt;
  return w;
}

// Unrecognised ids fall to Other, which planWidgetTools and composeWidgetBrief handle like the
// equity pod.
WidgetPod podOfWidget(std::string_view id) {
  if (id == "indices" || id == "stocks" || id == "movers" || id == "sectors") return WidgetPod::EquityStructure;
  if (id == "crypto" || id == "crypto-fear-greed" || id == "onchain-panel") return WidgetPod::Crypto;
  if (id == "sector-heatmap") return WidgetPod::Heatmap;
  return WidgetPod::Other;
}

std::string_view podName(WidgetPod pod) {
  switch (pod) {
    case WidgetPod::EquityStructure: return "Equity Structure Pod";
    case WidgetPod::Crypto: return "Crypto Pod";
    case WidgetPod::Heatmap: return "Heatmap Pod";
    case WidgetPod::Other: break;
  }
  return "Market";
}

// `add` passes the current list size before the push, so calls are numbered 0, 1, 2, … in order.
// The agent's extra call is appended last and gets the next index.
std::vector<ToolCall> planWidgetTools(WidgetPod pod, const std::optional<std::string>& agent, const std::string& salt) {
  std::vector<ToolCall> calls;
  auto add = [&](std::string tool, std::string name, json args) {
    calls.push_back(call(std::move(tool), std::move(name), std::move(args), salt, calls.size()));
  };
  switch (pod) {
    case WidgetPod::Crypto:
      add("get_stock_movers", "Top movers · CRYPTO", {{"market", "CRYPTO"}, {"side", "both"}, {"limit", 5}});
      add("get_crypto_quote", "Quote BTC-USD", {{"symbol", "BTC-USD"}});
      add("get_crypto_quote", "Quote ETH-USD", {{"symbol", "ETH-USD"}});
      add("get_technical_summary", "Technicals BTC-USD", {{"symbol", "BTC-USD"}});
      break;
    case WidgetPod::Heatmap:
      add("get_sector_performance", "Sector performance", json::object());
      add("get_stock_movers", "Top movers · US", {{"market", "US"}, {"side", "both"}, {"limit", 5}});
      add("get_market_overview", "Market overview · US", {{"region", "US"}});
      break;
    case WidgetPod::EquityStructure:
    case WidgetPod::Other:
      add("get_market_overview", "Market overview · US", {{"region", "US"}});
      add("get_sector_performance", "Sector performance", json::object());
      add("get_stock_movers", "Top movers · US", {{"market", "US"}, {"side", "both"}, {"limit", 5}});
      break;
  }
  if (agent == "news") add("get_news", "Market news", {{"symbols", json::array()}, {"limit", 5}});
  if (agent == "macro_fomc") add("get_yield_curve", "Yield curve", json::object());
  return calls;
}

// Only the crypto pod uses the crypto builder; the heatmap flag changes just the closing words of
// "Why it matters".
Composition composeWidgetBrief(WidgetPod pod, const WidgetContext& widget, const std::vector<ExecutedStep>& steps,
                               const std::string& asOf) {
  const Sections s = pod == WidgetPod::Crypto ? cryptoSections(steps) : equitySections(steps, pod == WidgetPod::Heatmap);
  // An empty step list also counts as a failure, so PASS needs at least one step and no failed
  // ones.
  const bool allOk = !compose_parts::anyFailed(steps) && !steps.empty();
  Composition c;
  c.text = "**" + widget.title + " — " + std::string(podName(pod)) + "**\n\n" +
           "**1) What changed now**\n" + s.changed + "\n\n" +
           "**2) Why it matters**\n" + s.matters + "\n\n" +
           "**3) Primary risk**\n" + s.risk + "\n\n" +
           "**4) Confidence (HIGH/MODERATE/LOW)**\n" + s.confidence + "\n\n" +
           "**5) Next 24h watchpoints**\n" + s.watch + "\n\n" +
           "**6) QA verdict**\n" +
           (allOk ? "PASS — every figure comes from Vask's simulated market at one instant (" + asOf + ")."
                  : "WARN — some of the widget's data could not be read, so parts of this brief rest on less evidence.") +
           "\n\nThis is an educational read of market structure, not a recommendation to buy or sell.";
  // The composition's confidence is the same word printed in section 4.
  c.confidence = s.confidence;
  c.suggestions = pod == WidgetPod::Crypto
                      ? std::vector<std::string>{"Chart bitcoin over 3 months", "What's moving in crypto?", "Compare BTC with ETH"}
                      : std::vector<std::string>{"How is the tech sector doing?", "Top gainers today", "How are markets today?"};
  return c;
}

}  // namespace vask::assistant
