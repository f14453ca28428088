/*
 * Builds the source list shown under an answer from the tool steps that ran. sourcesFor first adds
 * document links for news, SEC filings and the calendars. It then adds one quote link per symbol
 * gathered by symbolsOf and from yield-curve tenors. A shared add lambda enforces the limit and
 * skips repeated URLs.
 */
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
      // Each escaped byte becomes three characters, which with the terminator fill the 4-byte
      // buffer.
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
  // Symbols from the call's arguments come first (non-strings are ignored), then up to three from
  // the output rows of the listing tools.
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
  std::vector<std::string> urls;
  auto add = [&](const std::string& url, const std::string& title, const std::string& publisher, const std::string& at) {
    // Once the limit is reached every later add does nothing, so documents added first can crowd
    // out quote links.
    if (items.size() >= limit || std::find(urls.begin(), urls.end(), url) != urls.end()) return;
    urls.push_back(url);
    json item = {{"url", url}, {"title", title}, {"publisher", publisher}};
    if (!at.empty()) item["publishedAt"] = at;
    items.push_back(std::move(item));
  };
  // Documents first (their order is the order the answer numbers them in), then the quotes behind the figures.
  for (const auto& s : steps) {
    if (!s.outcome.ok) continue;
    const json& o = s.outcome.output;
    const std::string& tool = s.call.tool;
    if (tool == "get_news" || tool == "get_news_for_ticker") {
      std::size_t n = 0;
      for (const auto& item : o.value("items", json::array()))
        if (n++ < 6) add(baseUrl + item.value("path", ""), item.value("headline", ""), item.value("source", ""), item.value("publishedAt", ""));
    } else if (tool == "search_sec_filings") {
      std::size_t n = 0;
      // The latest 10-Q and 10-K come before the filings list. A listed filing with the same path
      // gives the same URL and is skipped by add.
      for (const char* form : {"10-Q", "10-K"}) {
        const json latest = o.value("latest", json::object());
        if (!latest.contains(form)) continue;
        const json& f = latest[form];
        add(baseUrl + f.value("path", ""), "Form " + f.value("form", "") + " · " + o.value("name", "") + " · " + f.value("description", ""),
            "Vask filings archive", f.value("filedDate", ""));
      }
      for (const auto& f : o.value("filings", json::array()))
        if (n++ < 4)
          add(baseUrl + f.value("path", ""), "Form " + f.value("form", "") + " · " + o.value("name", "") + " · " + f.value("description", ""),
              "Vask filings archive", f.value("filedDate", ""));
    } else if (tool == "get_economic_calendar") {
      add(baseUrl + "/dashboard/economic-calendar", "Economic calendar", "Vask macro desk", o.value("asOf", ""));
    } else if (tool == "get_fed_calendar") {
      add(baseUrl + "/dashboard/fomc-schedule", "Federal Reserve meeting schedule", "Vask macro desk", "");
    }
  }
  std::vector<std::string> symbols;
  for (const auto& s : steps)
    if (s.outcome.ok) symbolsOf(s, symbols);
  for (const auto& step : steps) {
    if (step.outcome.ok && step.call.tool == "get_yield_curve")
      for (const auto& t : step.outcome.output.value("tenors", json::array())) symbols.push_back(t.value("symbol", ""));
  }
  std::string asOf;
  for (const auto& s : steps)
    if (s.outcome.ok && s.outcome.output.contains("asOf") && s.outcome.output["asOf"].is_string()) asOf = s.outcome.output["asOf"];
  for (const auto& symbol : symbols) {
    const market::Asset* a = universe.find(symbol);
    // Symbols the universe does not know get no link; repeats collapse because their URLs match.
    if (!a) continue;
    const std::string name = a->shortName.empty() ? a->name : a->shortName;
    add(baseUrl + "/stocks/quote/" + encodePathSegment(a->symbol), name + " (" + a->symbol + ") quote", "Vask market data", asOf);
  }
  return items;
}

}  // namespace vask::assistant
