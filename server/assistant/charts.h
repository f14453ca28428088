// Chart payloads drawn under an answer: candles with volume and averages,
// percentage-change lines, comparison tables and correlation matrices.
#pragma once

#include "assistant/util_json.h"

namespace vask::assistant {

// From a get_historical_bars output (and a get_realtime_quote output for the name and type).
json candlestickChart(const json& bars, const json& quote);
// From a get_compare_stocks output: {charts: [comparison, asset_comparison, correlation_matrix]}.
json comparisonCharts(const json& compare);
// From a get_stock_movers output: an asset_comparison table.
json moversTable(const json& movers);
// From a get_sector_performance output: an asset_comparison table of sectors or of members.
json sectorTable(const json& sectors);

}  // namespace vask::assistant
