/*
 * Turns tool outputs into chart payloads for an answer: historical bars become a candlestick chart
 * with moving-average lines, a comparison output becomes three charts (percentage-change lines, a
 * metrics table and a correlation matrix), and movers or sector outputs become tables. Every
 * builder reads its input only through `num`, `value` and `contains`, so a missing field gives a
 * default rather than an error. The tables all come from `assetTable`, so they share one shape.
 */
#include "assistant/charts.h"

#include <algorithm>
#include <cmath>

#include "assistant/indicators.h"

namespace vask::assistant {

namespace {
// Series colours, handed out in symbol order; a seventh symbol gets the first colour again.
constexpr const char* kPalette[] = {"#818cf8", "#38bdf8", "#f59e0b", "#22c55e", "#ef4444", "#d4a847"};

// Returns the fallback both when the key is missing and when its value is not a number, such as
// null or a string.
double num(const json& j, const char* key, double fallback = 0) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// Shared shape of every asset_comparison table: `columns` sets the order of metric keys and
// `labels` maps each key to its heading.
json assetTable(const json& symbols, json columns, json labels, json rows) {
  return {{"type", "asset_comparison"}, {"symbols", symbols}, {"columns", std::move(columns)},
          {"columnLabels", std::move(labels)}, {"rows", std::move(rows)}};
}
}  // namespace

// Copies each bar's OHLC fields, adding volume only when the bar has it, and keeps closes and
// times in bar order so the averages can be dated. The name comes from the quote when one is
// passed as an object, else from the bars output; the asset type defaults to STOCK.
json candlestickChart(const json& barsOut, const json& quote) {
  json bars = json::array();
  std::vector<double> closes;
  std::vector<std::int64_t> times;
  for (const auto& b : barsOut.value("bars", json::array())) {
    json bar = {{"time", b.value("time", 0LL)}, {"open", num(b, "open")}, {"high", num(b, "high")},
                {"low", num(b, "low")}, {"close", num(b, "close")}};
    if (b.contains("volume")) bar["volume"] = b["volume"];
    closes.push_back(num(b, "close"));
    times.push_back(b.value("time", 0LL));
    bars.push_back(std::move(bar));
  }
  json chart = {{"type", "candlestick"},
                {"symbol", barsOut.value("symbol", "")},
                {"name", quote.is_object() ? quote.value("name", barsOut.value("name", "")) : barsOut.value("name", "")},
                {"assetType", quote.is_object() ? quote.value("type", "STOCK") : "STOCK"},
                {"range", barsOut.value("range", "")},
                {"bars", bars}};
  json series = json::array();
  const std::pair<std::size_t, const char*> kAverages[] = {{20, "#38bdf8"}, {50, "#f59e0b"}};
  // Tries a 20-bar and a 50-bar simple moving average, each with its own colour.
  for (auto [period, color] : kAverages) {
    const auto line = movingAverageLine(closes, period);
    // An average over most of the window says little; show it only with room to spare.
    if (line.size() < 10) continue;
    json data = json::array();
    // Value i is dated at bar i + period − 1, the last bar of a window that starts at bar i, so
    // the line must hold no more than closes.size() − period + 1 values. Each value is rounded to
    // four decimals.
    for (std::size_t i = 0; i < line.size(); ++i)
      data.push_back({{"time", times[i + period - 1]}, {"value", std::round(line[i] * 10000) / 10000}});
    series.push_back({{"name", "SMA " + std::to_string(period)}, {"color", color}, {"data", std::move(data)}});
  }
  // The key is left out entirely when neither average had enough points.
  if (!series.empty()) chart["indicatorSeries"] = std::move(series);
  return chart;
}

json comparisonCharts(const json& compare) {
  const json symbols = compare.value("symbols", json::array());
  json charts = json::array();

  // Percentage change from the window's start.
  json meta = json::array();
  json points = json::array();
  std::size_t index = 0;
  const json series = compare.value("series", json::object());
  for (const auto& s : symbols) {
    const std::string symbol = s.get<std::string>();
    const json pts = series.value(symbol, json::array());
    double change = 0;
    // The change stays 0 unless there are at least two points and a nonzero first close. For
    // example, closes 100 then 112 give 12, which is rounded to two decimals.
    if (pts.size() >= 2 && num(pts.front(), "close") != 0)
      change = (num(pts.back(), "close") / num(pts.front(), "close") - 1) * 100;
    meta.push_back({{"symbol", symbol}, {"color", kPalette[index++ % 6]}, {"changePct", std::round(change * 100) / 100}});
    for (const auto& p : pts) points.push_back({{"symbol", symbol}, {"date", p.value("date", "")}, {"close", num(p, "close")}});
  }
  charts.push_back({{"type", "comparison"}, {"symbols", symbols}, {"seriesMetadata", meta}, {"data", points}});

  json rows = json::array();
  // Only the symbol and its metrics object are kept from each row.
  for (const auto& r : compare.value("rows", json::array())) rows.push_back({{"symbol", r.value("symbol", "")}, {"metrics", r.value("metrics", json::object())}});
  const std::string range = compare.value("range", "");
  // The period-return heading carries the window, so a range of "1Y" gives "1Y return".
  charts.push_back(assetTable(symbols, {"price", "changePercent", "periodReturn", "volatility", "maxDrawdown"},
                              {{"price", "Price"}, {"changePercent", "Today"}, {"periodReturn", range + " return"},
                               {"volatility", "Volatility"}, {"maxDrawdown", "Max drawdown"}},
                              std::move(rows)));

  // Pairs ranked by correlation for the matrix's notes.
  const json matrix = compare.value("correlation", json::object()).value("matrix", json::array());
  json pairs = json::array();
  // Only the upper triangle (j > i) is read, so each pair appears once. Column indexes stop at the
  // symbol count and non-numeric cells are skipped.
  for (std::size_t i = 0; i < matrix.size(); ++i)
    for (std::size_t j = i + 1; j < matrix[i].size() && j < symbols.size(); ++j)
      if (matrix[i][j].is_number()) pairs.push_back({{"a", symbols[i]}, {"b", symbols[j]}, {"correlation", matrix[i][j]}});
  // The pairs are copied into a vector so that stable_sort can order them by descending
  // correlation; equal values keep their matrix order.
  std::vector<json> sorted(pairs.begin(), pairs.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const json& x, const json& y) {
    return x["correlation"].get<double>() > y["correlation"].get<double>();
  });
  json mostPositive = json::array(), mostNegative = json::array();
  for (const auto& p : sorted)
    if (p["correlation"].get<double>() > 0 && mostPositive.size() < 3) mostPositive.push_back(p);
  // Walking from the end lists the most negative pair first. Zero correlations go into neither
  // list, and each list keeps at most three pairs.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if ((*it)["correlation"].get<double>() < 0 && mostNegative.size() < 3) mostNegative.push_back(*it);
  // The period defaults to 90 days when the output has no `days`.
  charts.push_back({{"type", "correlation_matrix"},
                    {"symbols", symbols},
                    {"matrix", matrix},
                    {"notable", {{"mostPositive", mostPositive}, {"mostNegative", mostNegative}}},
                    {"periodDays", compare.value("days", 90)}});
  return {{"charts", charts}};
}

json moversTable(const json& movers) {
  json symbols = json::array(), rows = json::array();
  for (const auto& m : movers.value("movers", json::array())) {
    symbols.push_back(m.value("symbol", ""));
    json metrics = {{"price", num(m, "price")}, {"changePercent", num(m, "changePercent")}};
    if (m.contains("volume")) metrics["volume"] = m["volume"];
    rows.push_back({{"symbol", m.value("symbol", "")}, {"metrics", metrics}});
  }
  return assetTable(symbols, {"price", "changePercent", "volume"},
                    {{"price", "Price"}, {"changePercent", "Change"}, {"volume", "Volume"}}, std::move(rows));
}

json sectorTable(const json& sectors) {
  json symbols = json::array(), rows = json::array();
  const bool bySector = !sectors.contains("sector");
  for (const auto& r : sectors.value("rows", json::array())) {
    const std::string label = bySector ? r.value("sector", "") : r.value("symbol", "");
    symbols.push_back(label);
    json metrics = {{"changePercent", num(r, "changePercent")}};
    if (bySector) metrics["members"] = r.value("members", 0);
    else metrics["price"] = num(r, "price");
    if (!bySector && r.contains("marketCap")) metrics["marketCapBillions"] = std::round(num(r, "marketCap") / 1e7) / 100;
    rows.push_back({{"symbol", label}, {"metrics", metrics}});
  }
  if (bySector)
    return assetTable(symbols, {"changePercent", "members"}, {{"changePercent", "Change"}, {"members", "Stocks"}},
                      std::move(rows));
  return assetTable(symbols, {"price", "changePercent", "marketCapBillions"},
                    {{"price", "Price"}, {"changePercent", "Change"}, {"marketCapBillions", "Market cap (bn)"}},
                    std::move(rows));
}

}  // namespace vask::assistant
