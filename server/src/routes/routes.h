// Route registration, one function per area. Adding an area: write routes_<area>.cpp with a
// register function, declare it here and call it from App::registerRoutes (app.cpp).
#pragma once

#include "auth/auth_service.h"
#include "clock.h"
#include "config.h"
#include "db/database.h"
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
  market::MarketEngine* market;  // null when the build has no market engine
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
void registerTestHookRoutes(http::Router& router, AppContext& app, db::Database& database);
// Apple and Google sign-in: the provider callbacks, the app's polls and token sign-in.
void registerProviderSignInRoutes(http::Router& router, AppContext& app);
// The development identity provider's authorization and consent pages.
void registerDevIdentityProviderRoutes(http::Router& router, AppContext& app);
// The desktop updater's release description and packages (from <data folder>/releases).
void registerUpdaterRoutes(http::Router& router, AppContext& app);
// Candles of a symbol over a period (built with the market).
void registerHistoryRoutes(http::Router& router, AppContext& app);
// News feed, a symbol's news, the sentiment timeline and the news pages (built with the market).
void registerNewsRoutes(http::Router& router, AppContext& app);
// SEC filings, insider transactions and the filing archive pages (built with the market).
void registerFilingRoutes(http::Router& router, AppContext& app);
// The economic calendar and the Federal Reserve's schedule (built with the market).
void registerMacroRoutes(http::Router& router, AppContext& app);
// Chat streams and conversations (built with the market); adds its own test hooks.
void registerChatRoutes(http::Router& router, AppContext& app, db::Database& database);

}  // namespace vask::routes
