// Market data routes, answered by the simulated market engine.
#include <cctype>
#include <limits>

#include "errors.h"
#include "http/request_context.h"
#include "market/market_engine.h"
#include "routes/market_params.h"
#include "routes/routes.h"
#include "util/text.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

// Answers the market configuration, asset search and single quote routes from the market engine as
// JSON. assetTypeFilter turns an absent or empty type into no filter and throws a 400 for an
// unknown type. Search passes that filter with the trimmed query and a limit. The quote route
// trims and uppercases the path symbol, refuses an implausible one with 400 and an unknown one
// with 404.
std::optional<market::AssetType> assetTypeFilter(const std::optional<std::string>& type) {
  if (!type || type->empty()) return std::nullopt;
  auto kind = market::parseAssetType(*type);
  if (!kind) throw ApiError::badRequest("type must be stock, crypto, forex or commodity");
  return kind;
}

}  // namespace

void registerMarketRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/market/config", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    ctx.sendJson(200, app.market.marketConfig());
  });

  router.add("GET", "/assets/search", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::string q = text::trim(ctx.query("q").value_or(""));
    // The length is checked after trimming; an empty query goes through to searchAssets.
    if (q.size() > 100) throw ApiError::badRequest("Search text is too long");
    // Larger limits are cut to 50 rather than refused.
    const int limit = std::min(ctx.intQuery("limit", 10, 1, std::numeric_limits<int>::max()), 50);
    // The optional type ("stock", "crypto", "forex", "commodity") keeps one kind of asset.
    ctx.sendJson(200, app.market.searchAssets(q, limit, assetTypeFilter(ctx.query("type"))));
  });

  router.add("GET", "/stocks/quote/{symbol}", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    // Trimming and uppercasing first means " aapl " and "AAPL" find the same quote.
    const std::string symbol = text::toUpper(text::trim(ctx.param("symbol")));
    if (!plausibleSymbol(symbol)) throw ApiError::badRequest("Invalid symbol");
    auto found = app.market.quote(symbol);
    if (!found) throw ApiError::notFound("Symbol not found");
    ctx.sendJson(200, *found);
  });

  app.status.add("markets", {"Market configuration", "/market/config"});
  app.status.add("markets", {"Asset search", "/assets/search?q=AAPL&limit=1"});
  app.status.add("markets", {"Stock quotes", "/stocks/quote/AAPL"});
  // Quotes and configuration are listed under both the markets and the dashboard sections.
  app.status.add("dashboard", {"Stock quotes", "/stocks/quote/AAPL"});
  app.status.add("dashboard", {"Market configuration", "/market/config"});
}

}  // namespace vask::routes
