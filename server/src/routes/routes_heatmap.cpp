// The heatmaps: an equity index's members sized by market cap, and the largest coins.
#include "http/request_context.h"
#include "market/index_members.h"
#include "market/market_engine.h"
#include "market/quote_book.h"
#include "routes/dashboard_params.h"
#include "routes/heatmap_json.h"
#include "routes/routes.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;
namespace mk = vask::market;

// Registers two heatmap routes. Each takes a QuoteBook snapshot at the market's current time and
// passes the chosen assets to heatmapJson with a count. The sector route picks S&P 500 or IBEX 35
// members through wordQuery, defaults to sp500 and passes every member. The crypto route takes all
// crypto assets and passes limit, from 1 to 250 with a default of 100, as the count.
void registerHeatmapRoutes(http::Router& router, AppContext& app) {
  const http::RouteOptions opts{.auth = AuthMode::Optional};

  router.add("GET", "/heatmap/sector", opts, [&app](RequestContext& ctx) {
    const std::string market = wordQuery(ctx, "market", "sp500", {"sp500", "ibex35"});
    const auto members = app.market.assetsWhere(market == "sp500" ? mk::inSp500 : mk::inIbex35);
    mk::QuoteBook book(app.market, app.market.now());
    ctx.sendJson(200, heatmapJson(book, market, members, members.size()));
  });

  router.add("GET", "/heatmap/crypto", opts, [&app](RequestContext& ctx) {
    const int limit = clampedIntQuery(ctx, "limit", 100, 1, 250);
    const auto coins = app.market.assetsWhere([](const mk::Asset& a) { return a.assetClass == mk::AssetClass::Crypto; });
    mk::QuoteBook book(app.market, app.market.now());
    ctx.sendJson(200, heatmapJson(book, "crypto", coins, static_cast<std::size_t>(limit)));
  });

  app.status.add("dashboard", {"Sector heatmap", "/heatmap/sector?market=sp500"});
  app.status.add("dashboard", {"Crypto heatmap", "/heatmap/crypto?limit=100"});
}

}  // namespace vask::routes
