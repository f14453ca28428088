// Query parameters of the asset panel's routes: the asset of one kind, date
// spans and bar sizes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "http/request_context.h"
#include "market/asset.h"
#include "market/civil_time.h"
#include "routes/routes.h"

namespace vask::routes {

// The asset a symbol names, of the kind a route serves: 400 for a malformed
// symbol, 404 for one the market lacks or one of another kind (the
// fundamentals of BTC-USD). Neither message repeats the symbol.
const market::Asset& requireAssetOfType(AppContext& app, const std::string& symbol, market::AssetType type);
// Like requireAssetOfType, nullptr instead of 404 (lists skip what they lack).
const market::Asset* findAssetOfType(AppContext& app, const std::string& symbol, market::AssetType type);
// A stock listed in the United States (options, ownership): 404 otherwise.
const market::Asset& requireUsStock(AppContext& app, const std::string& symbol);

// Bar sizes in minutes (1440 daily, 10080 weekly) by their names in a route's vocabulary.
int cryptoTimeframeMinutes(const std::string& text);   // 1Min, 5Min, 15Min, 30Min, 1Hour, 4Hour, 1Day, 1Week
int seriesIntervalMinutes(const std::string& text);   // minute, 5min, 15min, 30min, hourly, 4hour, daily, weekly

struct DateSpan {
  market::CivilDay first = 0;
  market::CivilDay last = 0;
};
// Two optional YYYY-MM-DD parameters; `last` defaults to today, `first` to
// `defaultDays` before it. 400 for a malformed date or first after last.
DateSpan dateSpanQuery(const http::RequestContext& ctx, const char* firstName, const char* lastName,
                       market::CivilDay today, int defaultDays);

// The bars of an asset for a span at one instant, as JSON rows (barJson):
// daily or weekly bars of the trading dates in the span, intraday bars
// starting inside it. The last row is the running bar, closing at the price.
// 400 when the span holds too many bars of that size.
nlohmann::json barRows(AppContext& app, const market::Asset& asset, const DateSpan& span, int minutes,
                       std::int64_t atMs);

}  // namespace vask::routes
