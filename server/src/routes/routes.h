// Route registration, one function per area. Adding an area (details in docs/server.md):
//  - routes_<area>.cpp: `register<Area>Routes(router, app)`, declared here, called from
//    App::registerRoutes (app.cpp) and listed in server/CMakeLists.txt. Routes take
//    `http::RouteOptions` with named fields ({.auth = AuthMode::Required}); handlers read the
//    request, call the services and repositories, and send what <area>_json builds.
//  - <area>_json.cpp/.h beside it: the wire JSON of the area's records.
//  - Market data comes from the engine in server/market/ (`app.market`); its JSON is in
//    server/market/market_json.cpp.
//  - Storage goes through the repositories factory: an interface in db/repositories.h, a SQLite
//    implementation built by makeSqliteRepositories, reached as `app.repos.<store>`, and its
//    tables in a new numbered migration (db/migrations.cpp). No route takes the database itself.
//  - Tests in server/tests/ (<area>_test.cpp, http_<area>_test.cpp).
#pragma once

#include "auth/auth_service.h"
#include "clock.h"
#include "config.h"
#include "db/repositories.h"
#include "http/faults.h"
#include "http/rate_limit.h"
#include "http/router.h"
#include "http/server.h"
#include "outbox.h"
#include "routes/status_registry.h"

namespace vask::market {
class MarketEngine;
}
namespace vask::signin {
class ProviderSignIn;
class DevIdentityProvider;
}

namespace vask::routes {

// Everything a route may use. Owned by App; lives as long as the server.
struct AppContext {
  const Config& config;
  Clock& clock;
  db::Repositories& repos;
  auth::AuthService& auth;
  http::RateLimiter& rateLimiter;
  http::FaultRegistry& faults;
  http::HttpServer& http;
  StatusRegistry& status;
  Outbox& outbox;
  market::MarketEngine& market;
  signin::ProviderSignIn& signin;
  signin::DevIdentityProvider* devIdp;  // null when switched off

  std::string publicUrl() const { return config.effectivePublicUrl(http.port()); }
};

void registerAuthRoutes(http::Router& router, AppContext& app);
void registerAccountRoutes(http::Router& router, AppContext& app);
void registerAppConfigRoutes(http::Router& router, AppContext& app);
void registerTelemetryRoutes(http::Router& router, AppContext& app);
void registerMarketRoutes(http::Router& router, AppContext& app);
void registerStatusRoutes(http::Router& router, AppContext& app);
void registerTestHookRoutes(http::Router& router, AppContext& app);
// Apple and Google sign-in: the provider callbacks, the app's polls and token sign-in.
void registerProviderSignInRoutes(http::Router& router, AppContext& app);
// The development identity provider's authorization and consent pages.
void registerDevIdentityProviderRoutes(http::Router& router, AppContext& app);
// The desktop updater's release description and packages (from <data folder>/releases).
void registerUpdaterRoutes(http::Router& router, AppContext& app);
// Candles of a symbol over a period.
void registerHistoryRoutes(http::Router& router, AppContext& app);
// News feed, a symbol's news, the sentiment timeline and the news pages.
void registerNewsRoutes(http::Router& router, AppContext& app);
// SEC filings, insider transactions and the filing archive pages.
void registerFilingRoutes(http::Router& router, AppContext& app);
// The economic calendar and the Federal Reserve's schedule.
void registerMacroRoutes(http::Router& router, AppContext& app);
// Chat streams and conversations; adds its own test hooks.
void registerChatRoutes(http::Router& router, AppContext& app);
// The asset panel's quotes, bars and session status (crypto, forex, commodities, stocks).
void registerAssetRoutes(http::Router& router, AppContext& app);
// Technical summaries and market structure of every asset kind.
void registerAssetTechnicalRoutes(http::Router& router, AppContext& app);
// A stock's fundamentals, earnings, ratings, filings, congressional trades and transcripts.
void registerAssetStockRoutes(http::Router& router, AppContext& app);
// Options chain, options monitor, the flow bundle and 13F holdings of US stocks.
void registerAssetOptionsRoutes(http::Router& router, AppContext& app);
// Crypto market data, order book and trades; commodity statistics, related contracts and seasonality.
void registerAssetMarketDataRoutes(http::Router& router, AppContext& app);
// The signed-in user's notes per symbol.
void registerAssetNotesRoutes(http::Router& router, AppContext& app);

}  // namespace vask::routes
