/*
 * Builds the whole server from a Config in a fixed order: data folder, config file, database and
 * migrations, repositories, outbox, auth service with the server secret, rate limiter, idempotency
 * guard, market engine, HTTP server, provider sign-in, then the shared route context and the
 * routes. Each later piece holds references to earlier ones, so this order matters. bind() listens
 * and logs one start line from facts gathered at construction. run() blocks while serving, start()
 * runs it on a background thread, and stop(), also called by the destructor, stops the server and
 * joins that thread.
 */
#include "app.h"

#include <sys/stat.h>

#include <stdexcept>

#include "auth/server_secret.h"
#include "db/migrations.h"
#include "log.h"
#include "market/market_engine.h"
#include "signin/dev_identity_provider.h"
#include "signin/provider_signin.h"

namespace vask {

namespace {
// The folder's existence is checked before creating it so that only a newly made folder is
// narrowed to 0700. The is_directory test also rejects a path that exists as a plain file.
void prepareDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(dir, ec);
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + ec.message());
  // Only a folder made here is narrowed; an existing one keeps the mode its owner chose.
  if (!existed) ::chmod(dir.c_str(), 0700);
}
}  // namespace

// clock_ reads config_.clock after the move; this works because config_ is declared, and so
// initialized, before clock_.
App::App(Config config) : config_(std::move(config)), clock_(config_.clock) {
  prepareDataDir(config_.dataDir);
  // Applied before any service below is constructed from config_.
  applyConfigFile(config_);
  db_ = std::make_unique<db::Database>(config_.dataDir / "vask.db");
  // The schema number is kept only for the start line in startFacts_.
  const int schema = db::applyMigrations(*db_);
  repos_ = db::makeSqliteRepositories(*db_);
  outbox_ = std::make_unique<Outbox>(config_.dataDir / "outbox.jsonl");
  // The auth service holds references to repos_, outbox_, clock_ and config_. All of them are
  // declared before auth_, so they are destroyed after it.
  auth_ = std::make_unique<auth::AuthService>(*repos_.users, *repos_.sessions, clock_, config_,
                                              auth::loadOrCreateServerSecret(config_.dataDir), *outbox_);
  rateLimiter_ = std::make_unique<http::RateLimiter>(clock_, config_.rateLimits);
  idempotency_ = std::make_unique<http::IdempotencyGuard>(*repos_.idempotency, clock_);
  // The engine asks the lambda for the time on each call rather than getting a fixed value.
  market_ = std::make_unique<market::MarketEngine>(config_.seed, [this] { return clock_.nowMillis(); });
  http_ = std::make_unique<http::HttpServer>(
      http::ServerDeps{config_, clock_, *auth_, *rateLimiter_, *idempotency_, faults_});
  // Must follow http_, because the development provider's URL lambda calls http_->port(). Must
  // precede context_, which takes *signin_ and devIdp_.
  setUpProviderSignIn();
  // devIdp_.get() is null when the development provider is off; routes receive it as a possibly
  // null pointer.
  context_ = std::make_unique<routes::AppContext>(routes::AppContext{config_, clock_, repos_, *auth_, *rateLimiter_,
                                                                     faults_, *http_, status_, *outbox_, *market_,
                                                                     *signin_, devIdp_.get()});
  registerRoutes();
  // bind() copies these facts and adds host, port and url once the real port is known.
  startFacts_ = {{"dataDir", config_.dataDir.string()},
                 {"schema", schema},
                 {"clock", config_.clock.describe()},
                 {"httpCore", config_.httpCore == Config::HttpCore::Beast ? "beast" : "httplib"},
                 {"testHooks", config_.testHooks},
                 {"devIdentityProvider", devIdp_ != nullptr}};
}

// Joins the thread from start() before members are destroyed; destroying a joinable std::thread
// would terminate the process.
App::~App() { stop(); }

void App::setUpProviderSignIn() {
  signin_ = std::make_unique<signin::ProviderSignIn>(*auth_, *repos_.identities, clock_);
  if (config_.devIdentityProviderEnabled()) {
    // A non-loopback host only produces a warning; the provider is still created.
    if (!isLoopbackHost(config_.host))
      log::warn("dev_identity_provider_exposed",
                {{"host", config_.host}, {"note", "anyone who reaches this server can sign in as any address"}});
    // The URL is computed lazily because with port 0 the real port exists only after bind().
    devIdp_ = std::make_unique<signin::DevIdentityProvider>(
        auth::loadOrCreateKeyFile(config_.dataDir / "dev-idp.key"), clock_,
        [this] { return config_.effectivePublicUrl(http_->port()); });
  }
  // Only the development provider is built in; a real provider's client would be plugged in here.
  auto client = [this](const char* id) { return devIdp_ ? &devIdp_->endpoint(id) : nullptr; };
  // Without the development provider each client is nullptr, so both providers are configured with
  // no endpoint.
  signin_->configure({"apple", "Apple", config_.appleServicesId, client("apple")});
  signin_->configure({"google", "Google", config_.googleClientId, client("google")});
}

void App::registerRoutes() {
  auto& router = http_->router();
  auto& ctx = *context_;
  routes::registerAuthRoutes(router, ctx);
  routes::registerAccountRoutes(router, ctx);
  routes::registerAppConfigRoutes(router, ctx);
  routes::registerTelemetryRoutes(router, ctx);
  routes::registerMarketRoutes(router, ctx);
  routes::registerStatusRoutes(router, ctx);
  routes::registerUpdaterRoutes(router, ctx);
  routes::registerProviderSignInRoutes(router, ctx);
  if (devIdp_) routes::registerDevIdentityProviderRoutes(router, ctx);
  routes::registerHistoryRoutes(router, ctx);
  routes::registerNewsRoutes(router, ctx);
  routes::registerFilingRoutes(router, ctx);
  routes::registerMacroRoutes(router, ctx);
  routes::registerChatRoutes(router, ctx);
  routes::registerAssetRoutes(router, ctx);
  routes::registerAssetTechnicalRoutes(router, ctx);
  routes::registerAssetStockRoutes(router, ctx);
  routes::registerAssetOptionsRoutes(router, ctx);
  routes::registerAssetMarketDataRoutes(router, ctx);
  routes::registerAssetNotesRoutes(router, ctx);
  router.reservePrefix("__test");  // 404 JSON when the hooks are off, never the web UI
  router.reservePrefix("dev-idp");
  // Registration depends only on the flag here; the loopback requirement is enforced later, in
  // bind().
  if (config_.testHooks) routes::registerTestHookRoutes(router, ctx);
}

int App::bind() {
  // Checked at bind rather than construction, so an App with hooks on a public host can be built
  // but never listen.
  if (config_.testHooks && !isLoopbackHost(config_.host))
    throw std::runtime_error("test hooks are refused unless the server listens on a loopback address");
  // Returns the port actually bound, which differs from config_.port when that is 0.
  const int port = http_->bind(config_.host, config_.port);
  // The one start line: where to reach the server and what it runs with.
  json fields = startFacts_;
  fields["host"] = config_.host;
  fields["port"] = port;
  fields["url"] = config_.effectivePublicUrl(port);
  log::info("listening", std::move(fields));
  return port;
}

void App::run() { http_->run(); }

int App::start() {
  const int port = bind();
  // The lambda captures this; stop() or the destructor must join the thread before the App goes
  // away.
  thread_ = std::thread([this] { run(); });
  return port;
}

// After the first join, joinable() is false, so a later call skips the join.
void App::stop() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace vask
