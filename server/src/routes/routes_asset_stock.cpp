// A stock's company data for the asset panel: fundamentals, earnings, analyst
// ratings, SEC filings, congressional trades and call transcripts. Test hooks
// may stand fixtures in for a symbol's fundamentals, earnings or filings
// (shapes the simulated companies never produce: other evidence versions,
// legacy zeros, mixed currencies, runs of Form 4s, foreign addresses).
#include <map>
#include <mutex>

#include "errors.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "market/filings.h"
#include "market/fundamentals.h"
#include "market/insiders.h"
#include "market/market_engine.h"
#include "routes/asset_params.h"
#include "routes/asset_stock_json.h"
#include "routes/filings_json.h"
#include "routes/routes.h"

namespace vask::routes {

namespace mk = vask::market;
using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

namespace {

// Fixtures per canonical symbol and part ("fundamentals", "earnings", "filings").
class StockDataFixtures {
 public:
  // Returns a copy of the stored JSON, made while the lock is held. The caller can then use it
  // after the lock is released.
  std::optional<json> find(const std::string& symbol, const std::string& part) const {
    std::lock_guard lock(mutex_);
    const auto it = parts_.find({symbol, part});
    if (it == parts_.end()) return std::nullopt;
    return it->second;
  }
  // Replaces any earlier fixture for the same symbol and part.
  void put(const std::string& symbol, const std::string& part, json value) {
    std::lock_guard lock(mutex_);
    parts_[{symbol, part}] = std::move(value);
  }
  // Drops the fixtures of every symbol at once. There is no per-symbol removal.
  void clear() {
    std::lock_guard lock(mutex_);
    parts_.clear();
  }

 private:
  // Declared mutable so the const `find` can lock it. Concurrent requests share this one store.
  mutable std::mutex mutex_;
  // Keyed by (symbol, part). The symbol is the asset's symbol as resolved, not the raw path text.
  std::map<std::pair<std::string, std::string>, json> parts_;
};

// Test hook options: no authentication, rate class "none", no idempotent replay, and not
// faultable.
const http::RouteOptions kHook{.auth = AuthMode::None, .rateClass = "none", .idempotent = false, .faultable = false};

}  // namespace

void registerAssetStockRoutes(http::Router& router, AppContext& app) {
  // Held by shared_ptr so that the reading routes and the POST/DELETE hooks all share this store
  // after this function returns.
  auto fixtures = std::make_shared<StockDataFixtures>();
  // Resolves the path symbol and requires a stock. Fixtures are looked up by the returned
  // `asset.symbol`, so differently written requests for one stock reach the same fixture.
  auto stock = [&app](RequestContext& ctx) -> const mk::Asset& {
    return requireAssetOfType(app, ctx.param("symbol"), mk::AssetType::Stock);
  };

  router.add("GET", "/stocks/fundamentals/{symbol}", {.auth = AuthMode::Optional}, [&app, fixtures, stock](RequestContext& ctx) {
    const mk::Asset& asset = stock(ctx);
    // A stored fixture is sent verbatim and the computed fundamentals are skipped.
    if (auto fixture = fixtures->find(asset.symbol, "fundamentals")) return ctx.sendJson(200, *fixture);
    ctx.sendJson(200, fundamentalsJson(app.market, asset, app.market.now()));
  });

  router.add("GET", "/stocks/{symbol}/earnings", {.auth = AuthMode::Optional}, [&app, fixtures, stock](RequestContext& ctx) {
    const mk::Asset& asset = stock(ctx);
    if (auto fixture = fixtures->find(asset.symbol, "earnings")) return ctx.sendJson(200, *fixture);
    ctx.sendJson(200, earningsJson(app.market, asset, app.market.now()));
  });

  router.add("GET", "/stocks/{symbol}/ratings", {.auth = AuthMode::Optional}, [&app, stock](RequestContext& ctx) {
    const mk::Asset& asset = stock(ctx);
    ctx.sendJson(200, ratingsJson(asset, mk::analystView(app.market, asset)));
  });

  // Newest first; empty for funds, indices and listings outside the US.
  router.add("GET", "/stocks/{symbol}/filings", {.auth = AuthMode::Optional}, [&app, fixtures, stock](RequestContext& ctx) {
    const mk::Asset& asset = stock(ctx);
    // Page size defaults to 20, with bounds 1 to 100.
    const int limit = ctx.intQuery("limit", 20, 1, 100);
    json list = json::array();
    if (auto fixture = fixtures->find(asset.symbol, "filings")) {
      // Fixture filings are cut to `limit` and sent raw, without passing through `filingJson`.
      for (const auto& f : *fixture)
        if (static_cast<int>(list.size()) < limit) list.push_back(f);
    } else {
      const std::int64_t now = app.market.now();
      // The window runs from 730 days before today's UTC day up to today.
      const mk::CivilDay today = mk::utcDayOf(now);
      // Two years hold far more than any page asks for.
      for (const auto& f : mk::filingsOf(app.market, asset, today - 730, today, now)) {
        // Stops at `limit`. Filings keep the order in which `filingsOf` returns them.
        if (static_cast<int>(list.size()) >= limit) break;
        list.push_back(filingJson(f, app.publicUrl()));
      }
    }
    // The CIK comes from `companyCik` even when the list came from a fixture.
    ctx.sendJson(200, {{"symbol", asset.symbol}, {"cik", mk::companyCik(asset)}, {"filings", list}});
  });

  router.add("GET", "/stocks/{symbol}/politician-trades", {.auth = AuthMode::Optional}, [&app, stock](RequestContext& ctx) {
    const mk::Asset& asset = stock(ctx);
    const int limit = ctx.intQuery("limit", 10, 1, 100);
    json trades = json::array();
    // The limit is passed to `politicianTrades` rather than used to cut the list here.
    for (const auto& t : mk::politicianTrades(app.market, asset, app.market.now(), static_cast<std::size_t>(limit)))
      trades.push_back(politicianTradeJson(t));
    ctx.sendJson(200, {{"symbol", asset.symbol}, {"trades", trades}});
  });

  // The last four calls, or one with ?year=&quarter=.
  router.add("GET", "/stocks/{symbol}/transcripts", {.auth = AuthMode::Optional}, [&app, stock](RequestContext& ctx) {
    const mk::Asset& asset = stock(ctx);
    // Either parameter alone switches to single-quarter mode.
    const bool one = ctx.query("year").has_value() || ctx.query("quarter").has_value();
    // The default 0 marks a missing year or quarter. It is checked together with the `one` flag
    // just below.
    const int year = ctx.intQuery("year", 0, 1990, 2200);
    const int quarter = ctx.intQuery("quarter", 0, 1, 4);
    // For example, `?year=2024` alone leaves quarter at 0 and gives a 400.
    if (one && (year == 0 || quarter == 0)) throw ApiError::badRequest("year and quarter go together");
    json list = json::array();
    // In single-quarter mode the 12 newest calls are fetched and filtered, so a quarter older than
    // those 12 answers 404.
    for (const auto& t : mk::transcriptsOf(app.market, asset, app.market.now(), one ? 12 : 4))
      if (!one || (t.year == year && t.quarter == quarter)) list.push_back(transcriptJson(t));
    if (one && list.empty()) throw ApiError::notFound("No transcript for that quarter");
    json out = {{"symbol", asset.symbol}, {"transcripts", list}};
    // The note is added while the answer stays 200, for assets that have no fundamentals.
    if (!mk::hasFundamentals(asset)) out["note"] = "Funds and indices hold no earnings calls.";
    ctx.sendJson(200, out);
  });

  app.status.add("markets", {"Stock fundamentals", "/stocks/fundamentals/AAPL"});
  app.status.add("markets", {"Stock earnings", "/stocks/AAPL/earnings"});
  app.status.add("markets", {"Analyst ratings", "/stocks/AAPL/ratings"});

  // The test hooks below are registered only when `testHooks` is set in the config.
  if (!app.config.testHooks) return;
  // {symbol, fundamentals?, earnings?, filings?}: each given part answers for the symbol until cleared.
  router.add("POST", "/__test/market/stock-data", kHook, [&app, fixtures, stock](RequestContext& ctx) {
    const json& body = ctx.body();
    const std::string symbol = http::requireString(body, "symbol", "Symbol", 32);
    const mk::Asset& asset = requireAssetOfType(app, symbol, mk::AssetType::Stock);
    // Each part present must be an object and is stored for the symbol. Absent parts leave
    // existing fixtures in place.
    for (const char* part : {"fundamentals", "earnings"}) {
      if (!body.contains(part)) continue;
      if (!body[part].is_object()) throw ApiError::badRequest(std::string(part) + " must be an object");
      fixtures->put(asset.symbol, part, body[part]);
    }
    // Filings must be a list, since the filings route iterates it item by item.
    if (body.contains("filings")) {
      if (!body["filings"].is_array()) throw ApiError::badRequest("filings must be a list");
      fixtures->put(asset.symbol, "filings", body["filings"]);
    }
    ctx.sendJson(200, {{"ok", true}, {"symbol", asset.symbol}});
  });
  // Clears the fixtures of every symbol, not just one.
  router.add("DELETE", "/__test/market/stock-data", kHook, [fixtures](RequestContext& ctx) {
    fixtures->clear();
    ctx.sendJson(200, {{"ok", true}});
  });
}

}  // namespace vask::routes
