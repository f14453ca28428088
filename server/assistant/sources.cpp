#include "assistant/sources.h"

#include <algorithm>
#include <cstdio>

namespace vask::assistant {

std::string encodePathSegment(std::string_view segment) {
  std::string out;
  for (unsigned char c : segment) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

namespace {

void symbolsOf(const ExecutedStep& step, std::vector<std::string>& out) {
  const json& args = step.call.args;
  const json& o = step.outcome.output;
  auto add = [&](const json& v) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  };
  if (args.contains("symbol")) add(args["symbol"]);
  if (args.contains("symbols") && args["symbols"].is_array())
    for (const auto& s : args["symbols"]) add(s);
  const std::string& tool = step.call.tool;
  if (tool == "get_stock_movers") {
    std::size_t n = 0;
    for (const auto& r : o.value("movers", json::array()))
      if (n++ < 3) add(r.value("symbol", json()));
  } else if (tool == "get_sector_performance") {
    if (o.contains("etf") && o["etf"].is_object()) add(o["etf"].value("symbol", json()));
    std::size_t n = 0;
    for (const auto& r : o.value("rows", json::array()))
      if (n++ < 3) add(r.contains("etf") ? r["etf"] : r.value("symbol", json()));
  } else if (tool == "get_market_overview") {
    std::size_t n = 0;
    for (const auto& r : o.value("rows", json::array()))
      if (n++ < 3) add(r.value("symbol", json()));
  }
}

}  // namespace

json sourcesFor(const std::vector<ExecutedStep>& steps, const market::Universe& universe, const std::string& baseUrl,
                std::size_t limit) {
  json items = json::array();
  if (baseUrl.empty()) return items;
  std::vector<std::string> symbols;
  for (const auto& s : steps)
    if (s.outcome.ok) symbolsOf(s, symbols);
  std::vector<std::string> seen;
  for (const auto& symbol : symbols) {
    if (items.size() >= limit) break;
    const market::Asset* a = universe.find(symbol);
    if (!a || std::find(seen.begin(), seen.end(), a->symbol) != seen.end()) continue;
    seen.push_back(a->symbol);
    const std::string name = a->shortName.empty() ? a->name : a->shortName;
    items.push_back({{"url", baseUrl + "/stocks/quote/" + encodePathSegment(a->symbol)},
                     {"title", "Vask market data · " + name + " (" + a->symbol + ")"}});
  }
  return items;
}

}  // namespace vask::assistant
