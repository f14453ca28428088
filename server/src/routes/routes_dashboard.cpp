// The dashboard's market data: the market overview and its price refresh, the macro overview,
// the market-hours regions, regional stock snapshots and the crypto sentiment. Each answer reads
// the market at one instant.
#include <cmath>

#include "http/request_context.h"
#include "market/civil_time.h"
#include "market/crypto_sentiment.h"
#include "market/market_engine.h"
#include "market/market_json.h"
#include "market/price_model.h"
#include "market/quote_book.h"
#include "routes/dashboard_json.h"
#include "routes/dashboard_params.h"
#include "routes/macro_dashboard_json.h"
#include "routes/market_hours_json.h"
#include "routes/routes.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

void registerDashboardRoutes(http::Router& router, AppContext& app) {
  // All dashboard routes share these options and accept anonymous callers.
  const http::RouteOptions opts{.auth = AuthMode::Optional};

  router.add("GET", "/dashboard/market-overview", opts, [&app](RequestContext& ctx) {
    // A fresh QuoteBook is built per request at the current instant. Every figure taken from one
    // book shares that moment.
    market::QuoteBook book(app.market, app.market.now());
    ctx.sendJson(200, marketOverviewJson(book));
  });

  router.add("GET", "/dashboard/prices", opts, [&app](RequestContext& ctx) {
    market::QuoteBook book(app.market, app.market.now());
    ctx.sendJson(200, dashboardPricesJson(book));
  });

  router.add("GET", "/macro/dashboard", opts, [&app](RequestContext& ctx) {
    market::QuoteBook book(app.market, app.market.now());
    ctx.sendJson(200, macroDashboardJson(book));
  });

  router.add("GET", "/market-calendar/regions", opts,
             [&app](RequestContext& ctx) { ctx.sendJson(200, marketRegionsJson(app.market.now())); });

  // Snapshots of up to 50 stocks, keyed by their canonical symbols; unknown symbols are left out.
  router.add("GET", "/stocks/snapshots/alpaca", opts, [&app](RequestContext& ctx) {
    // `symbolListQuery` resolves the requested symbols before any quote is read.
    const auto assets = symbolListQuery(ctx, app.market);
    market::QuoteBook book(app.market, app.market.now());
    json out = json::object();
    // Keys are each asset's canonical symbol, which can differ from the text the client sent.
    for (const market::Asset* a : assets) out[a->symbol] = market::snapshotJson(book.of(*a));
    ctx.sendJson(200, out);
  });

  router.add("GET", "/dashboard/crypto-sentiment", opts, [&app](RequestContext& ctx) {
    market::QuoteBook book(app.market, app.market.now());
    // The sentiment is computed from the same book, so it matches the quotes of this instant.
    const market::CryptoSentiment s = market::cryptoSentiment(book);
    // One timestamp string from `book.at()` fills both `timestamp` and `asOf`, so the two are
    // always equal.
    const std::string asOf = market::isoTimestamp(book.at());
    ctx.sendJson(200, {{"fearGreedIndex",
                        {{"value", s.index},
                         {"valueClassification", market::fearGreedBand(s.index)},
                         {"timestamp", asOf}}},
                       {"btcDominance", market::roundTo(s.btcDominance, 2)},
                       {"totalMarketCap", std::llround(s.totalMarketCap)},
                       {"marketCapChangePct24h", market::roundTo(s.dayChangePercent, 4)},
                       {"asOf", asOf}});
  });

  // Sample URLs for the status page, grouped under dashboard, macro and markets.
  app.status.add("dashboard", {"Market overview", "/dashboard/market-overview"});
  app.status.add("dashboard", {"Dashboard prices", "/dashboard/prices"});
  app.status.add("dashboard", {"Regional stocks", "/stocks/snapshots/alpaca?symbols=SAN.MC"});
  app.status.add("dashboard", {"Crypto sentiment", "/dashboard/crypto-sentiment"});
  app.status.add("macro", {"Macro overview", "/macro/dashboard"});
  app.status.add("markets", {"Market hours", "/market-calendar/regions"});
}

}  // namespace vask::routes
