// Market data routes, answered by the simulated market engine.
#include <cctype>
#include <limits>

#include "errors.h"
#include "http/request_context.h"
#include "routes/routes.h"
#include "util/text.h"

#if VASK_HAS_MARKET
#include "market/market_engine.h"
#endif

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

[[noreturn]] void unavailable() { throw ApiError(503, "Market data is unavailable", "market_unavailable"); }

#if VASK_HAS_MARKET
json marketConfig(AppContext& app) {
  if (!app.market) unavailable();
  return app.market->marketConfig();
}
json searchAssets(AppContext& app, const std::string& q, int limit, const std::optional<std::string>& type) {
  if (!app.market) unavailable();
  std::optional<market::AssetType> kind;
  if (type && !type->empty()) {
    kind = market::parseAssetType(*type);
    if (!kind) throw ApiError::badRequest("type must be stock, crypto, forex or commodity");
  }
  return app.market->searchAssets(q, limit, kind);
}
std::optional<json> quote(AppContext& app, const std::string& symbol) {
  if (!app.market) unavailable();
  return app.market->quote(symbol);
}
#else
json marketConfig(AppContext&) { unavailable(); }
json searchAssets(AppContext&, const std::string&, int, const std::optional<std::string>&) { unavailable(); }
std::optional<json> quote(AppContext&, const std::string&) { unavailable(); }
#endif

// Symbols are short and drawn from a small alphabet (AAPL, SAP.XETRA, X:BTCUSD, EURUSD=X, ^GSPC).
bool plausibleSymbol(const std::string& s) {
  if (s.empty() || s.size() > 32) return false;
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '.' || c == ':' || c == '=' || c == '^' || c == '-' || c == '_' || c == '/'))
      return false;
  return true;
}

}  // namespace

void registerMarketRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/market/config", {AuthMode::Optional}, [&app](RequestContext& ctx) {
    ctx.sendJson(200, marketConfig(app));
  });

  router.add("GET", "/assets/search", {AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::string q = text::trim(ctx.query("q").value_or(""));
    if (q.size() > 100) throw ApiError::badRequest("Search text is too long");
    // Larger limits are cut to 50 rather than refused.
    const int limit = std::min(ctx.intQuery("limit", 10, 1, std::numeric_limits<int>::max()), 50);
    // The optional type ("stock", "crypto", "forex", "commodity") keeps one kind of asset.
    const json body = searchAssets(app, q, limit, ctx.query("type"));
    ctx.sendJson(200, body);
  });

  router.add("GET", "/stocks/quote/{symbol}", {AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::string symbol = text::toUpper(text::trim(ctx.param("symbol")));
    if (!plausibleSymbol(symbol)) throw ApiError::badRequest("Invalid symbol");
    auto found = quote(app, symbol);
    if (!found) throw ApiError::notFound("Symbol not found");
    ctx.sendJson(200, *found);
  });

  app.status.add("markets", {"Market configuration", "/market/config"});
  app.status.add("markets", {"Asset search", "/assets/search?q=AAPL&limit=1"});
  app.status.add("markets", {"Stock quotes", "/stocks/quote/AAPL"});
  app.status.add("dashboard", {"Stock quotes", "/stocks/quote/AAPL"});
  app.status.add("dashboard", {"Market configuration", "/market/config"});
}

}  // namespace vask::routes
