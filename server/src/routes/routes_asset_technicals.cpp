// Technical summaries (RSI, moving averages, MACD, Bollinger bands) of every
// asset kind, from the market's one technicals module at one instant.
#include "errors.h"
#include "http/request_context.h"
#include "market/market_engine.h"
#include "market/market_structure.h"
#include "market/technicals.h"
#include "routes/asset_json.h"
#include "routes/asset_params.h"
#include "routes/market_params.h"
#include "routes/routes.h"

namespace vask::routes {

namespace mk = vask::market;
using http::AuthMode;
using http::RequestContext;

void registerAssetTechnicalRoutes(http::Router& router, AppContext& app) {
  // Makes one handler per asset type and query parameter name. The captured `const char*` stays
  // valid because each caller passes a string literal.
  auto summary = [&app](mk::AssetType type, const char* symbolName) {
    return [&app, type, symbolName](RequestContext& ctx) {
      // A missing query parameter becomes "", and `requireAssetOfType` decides the error for it.
      const mk::Asset& asset = requireAssetOfType(app, ctx.query(symbolName).value_or(""), type);
      ctx.sendJson(200, technicalSummaryJson(mk::technicalSummary(app.market, asset, app.market.now())));
    };
  };
  router.add("GET", "/stocks/technical-summary", {.auth = AuthMode::Optional}, summary(mk::AssetType::Stock, "symbol"));
  router.add("GET", "/crypto/technical-summary", {.auth = AuthMode::Optional}, summary(mk::AssetType::Crypto, "symbol"));
  // Forex reads its asset from `pair` instead of `symbol`.
  router.add("GET", "/forex/technical-summary", {.auth = AuthMode::Optional}, summary(mk::AssetType::Forex, "pair"));
  router.add("GET", "/commodities/technical-summary", {.auth = AuthMode::Optional},
             summary(mk::AssetType::Commodity, "symbol"));

  // Every kind is read from here; `type` (stock, crypto, forex, commodity), when given, must be the asset's.
  router.add("GET", "/stocks/market-structure/{symbol}", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const auto typeText = ctx.query("type");
    std::optional<mk::AssetType> type;
    // An empty `type` counts as absent, so the symbol may then be of any kind.
    if (typeText && !typeText->empty()) {
      type = mk::parseAssetType(*typeText);
      if (!type) throw ApiError::badRequest("type must be stock, crypto, forex or commodity");
    }
    // With a type, the asset must be of that type. Without one, any known asset is accepted.
    const mk::Asset& asset = type ? requireAssetOfType(app, ctx.param("symbol"), *type)
                                  : requireAsset(app, ctx.param("symbol"));
    // One instant is used both to compute the structure and to label it in the answer.
    const std::int64_t at = app.market.now();
    ctx.sendJson(200, marketStructureJson(asset, mk::marketStructure(app.market, asset, at), at));
  });

  app.status.add("markets", {"Technical summary", "/stocks/technical-summary?symbol=AAPL"});
  app.status.add("markets", {"Market structure", "/stocks/market-structure/AAPL?type=stock"});
}

}  // namespace vask::routes
