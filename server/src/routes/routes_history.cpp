// Candles of a symbol over a period, cut from the same history as every
// other figure the server reports.
#include <map>

#include "errors.h"
#include "http/request_context.h"
#include "market/history.h"
#include "market/market_engine.h"
#include "routes/history_json.h"
#include "routes/market_params.h"
#include "routes/routes.h"
#include "util/text.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

// Serves candles for one symbol over a named period as JSON. An optional timeframe fixes the
// candle width in minutes, and intraday widths are refused for periods longer than about three
// months.
void registerHistoryRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/stocks/bars", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const market::Asset& asset = requireAsset(app, ctx.query("symbol").value_or(""));
    // The range defaults to 3M and is trimmed and uppercased, so "ytd" is read as YTD.
    const std::string rangeText = text::toUpper(text::trim(ctx.query("range").value_or("3M")));
    const auto period = market::parsePeriod(rangeText);
    if (!period) throw ApiError::badRequest("range must be one of 1D, 5D, 1W, 1M, 3M, 6M, YTD, 1Y, 2Y, 5Y");
    // Keys are uppercase to match the normalized input; values are minutes, for example 1WEEK is 7
    // × 1440.
    static const std::map<std::string, int> kTimeframes = {{"1MIN", 1},    {"5MIN", 5},   {"15MIN", 15}, {"30MIN", 30},
                                                           {"1HOUR", 60},  {"1DAY", 1440}, {"1WEEK", 10080}};
    const std::string timeframe = ctx.query("timeframe").value_or("");
    // Zero means no timeframe was given; the other candles overload then picks the spacing itself,
    // and the answer reports it as "auto".
    int minutes = 0;
    if (!timeframe.empty()) {
      const auto it = kTimeframes.find(text::toUpper(text::trim(timeframe)));
      if (it == kTimeframes.end()) throw ApiError::badRequest("timeframe must be 1Min, 5Min, 15Min, 30Min, 1Hour, 1Day or 1Week");
      minutes = it->second;
    }
    const std::int64_t at = app.market.now();
    // The period's reference and last points; the gap between their dates limits intraday
    // timeframes below.
    const auto change = market::periodChange(app.market, asset, *period, at);
    // Intraday candles reach back a quarter at most.
    if (minutes > 0 && minutes < 1440 && change.last.date - change.reference.date > 100)
      throw ApiError::badRequest("Intraday bars cover at most three months");
    const auto bars = minutes > 0 ? market::candles(app.market, asset, *period, at, minutes)
                                  : market::candles(app.market, asset, *period, at);
    // The timeframe is echoed exactly as the client sent it, not normalized.
    ctx.sendJson(200, barsJson(asset, change, bars, timeframe.empty() ? "auto" : timeframe));
  });
  app.status.add("markets", {"Price bars", "/stocks/bars?symbol=AAPL&range=1M"});
}

}  // namespace vask::routes
