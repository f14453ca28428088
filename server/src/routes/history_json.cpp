/*
 * Renders one symbol's candles and its change over a period as JSON, with each bar carrying both
 * epoch seconds and an ISO timestamp.
 */
#include "routes/history_json.h"

#include <cmath>

#include "market/civil_time.h"
#include "market/price_model.h"

namespace vask::routes {

using nlohmann::json;

json barsJson(const market::Asset& asset, const market::PeriodChange& change, const market::Candles& candles,
              const std::string& timeframe) {
  json bars = json::array();
  for (const auto& b : candles.bars) {
    // timeMs / 1000 is integer division and drops sub-second parts, so 1500 ms becomes 1.
    json row = {{"time", b.timeMs / 1000}, {"t", market::isoTimestamp(b.timeMs)}, {"open", b.open}, {"high", b.high},
                {"low", b.low},            {"close", b.close},                    {"volume", b.volume}};
    // vwap is left out when it is not positive and partial appears only on incomplete bars, so
    // clients must treat both keys as optional.
    if (b.vwap > 0) row["vwap"] = b.vwap;
    if (!b.complete) row["partial"] = true;
    bars.push_back(std::move(row));
  }
  // Only changePercent is rounded, to four decimals; price and referenceClose go out unrounded.
  return {{"symbol", asset.symbol},
          {"range", change.period.label},
          {"timeframe", timeframe},
          {"referenceClose", change.referenceClose},
          {"referenceDate", market::isoDate(change.reference.date)},
          {"price", change.price},
          {"changePercent", market::roundTo(change.changePercent, 4)},
          {"bars", std::move(bars)}};
}

}  // namespace vask::routes
