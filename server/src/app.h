// The whole server: storage, services, HTTP platform and routes, built from a Config.
#pragma once

#include <memory>
#include <thread>

#include "auth/auth_service.h"
#include "clock.h"
#include "config.h"
#include "db/database.h"
#include "db/repositories.h"
#include "http/faults.h"
#include "http/idempotency.h"
#include "http/rate_limit.h"
#include "http/server.h"
#include "outbox.h"
#include "routes/routes.h"
#include "routes/status_registry.h"

namespace vask::market {
class MarketEngine;
}
namespace vask::signin {
class ProviderSignIn;
class DevIdentityProvider;
}

namespace vask {

class App {
public:
  // Creates the data folder, opens and migrates the database, loads the signing key and
  // registers every route. Throws std::runtime_error with a readable message on failure.
  explicit App(Config config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Binds the socket (port 0 picks a free one); returns the port. Throws when it cannot bind.
  int bind();
  // Serves until stop() (blocking).
  void run();
  // bind() and run() on a background thread; returns the port (tests).
  int start();
  void stop();

  const Config& config() const { return config_; }
  Clock& clock() { return clock_; }
  db::Database& database() { return *db_; }
  db::Repositories& repos() { return repos_; }
  auth::AuthService& auth() { return *auth_; }
  http::RateLimiter& rateLimiter() { return *rateLimiter_; }
  http::HttpServer& http() { return *http_; }
  Outbox& outbox() { return *outbox_; }
  signin::ProviderSignIn& signin() { return *signin_; }
  signin::DevIdentityProvider* devIdentityProvider() { return devIdp_.get(); }
  int port() const { return http_->port(); }

private:
  void registerRoutes();
  void setUpProviderSignIn();

  Config config_;
  Clock clock_;
  std::unique_ptr<db::Database> db_;
  db::Repositories repos_;
  std::unique_ptr<Outbox> outbox_;
  std::unique_ptr<auth::AuthService> auth_;
  std::unique_ptr<http::RateLimiter> rateLimiter_;
  std::unique_ptr<http::IdempotencyGuard> idempotency_;
  http::FaultRegistry faults_;
  routes::StatusRegistry status_;
  std::unique_ptr<market::MarketEngine> market_;
  std::unique_ptr<signin::DevIdentityProvider> devIdp_;
  std::unique_ptr<signin::ProviderSignIn> signin_;
  std::unique_ptr<http::HttpServer> http_;
  std::unique_ptr<routes::AppContext> context_;
  std::thread thread_;
  json startFacts_;  // logged with the "listening" line
};

}  // namespace vask
