// Options of US stocks (chain, monitor, the flow bundle) and institutional
// 13F holdings. Everything is priced around the quote at one instant.
#include <algorithm>

#include "errors.h"
#include "http/request_context.h"
#include "market/institutional.h"
#include "market/market_engine.h"
#include "market/options.h"
#include "routes/asset_options_json.h"
#include "routes/asset_params.h"
#include "routes/routes.h"
#include "util/text.h"

namespace vask::routes {

namespace mk = vask::market;
using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

namespace {

// Builds the chain for an optional `expiration` date. An absent or empty value passes no date on
// to `mk::optionChain`. A value that does not parse as YYYY-MM-DD gives a 400, and a chain that
// comes back empty gives a 404.
mk::OptionChain chainFor(AppContext& app, const RequestContext& ctx, const mk::Asset& asset, std::int64_t at) {
  std::optional<mk::CivilDay> expiration;
  // An empty value counts as absent, so `?expiration=` does not fail date parsing.
  if (const auto raw = ctx.query("expiration"); raw && !raw->empty()) {
    expiration = mk::parseIsoDate(*raw);
    if (!expiration) throw ApiError::badRequest("expiration must be a date written YYYY-MM-DD");
  }
  auto chain = mk::optionChain(app.market, asset, at, expiration);
  if (!chain) throw ApiError::notFound("No contracts expire on that date");
  return *chain;
}

// Empty text is rejected. Each char is cast to unsigned char before `std::isdigit`, because
// passing a negative char to it is undefined behaviour.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

void registerAssetOptionsRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/stocks/{symbol}/options-chain", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& asset = requireUsStock(app, ctx.param("symbol"));
    // The instant is read once and passed to `chainFor`, so every contract in the answer is priced
    // at the same moment.
    const std::int64_t at = app.market.now();
    ctx.sendJson(200, optionChainJson(asset, chainFor(app, ctx, asset, at)));
  });

  router.add("GET", "/dashboard/options-omon/{symbol}", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& asset = requireUsStock(app, ctx.param("symbol"));
    const std::int64_t at = app.market.now();
    ctx.sendJson(200, optionMonitorJson(asset, chainFor(app, ctx, asset, at)));
  });

  router.add("GET", "/uw/ticker/{symbol}/bundle", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& asset = requireUsStock(app, ctx.param("symbol"));
    const int limit = ctx.intQuery("limit", 25, 1, 100);
    ctx.sendJson(200, optionBundleJson(app.market, asset, app.market.now(), static_cast<std::size_t>(limit)));
  });

  router.add("GET", "/dashboard/13f-holdings", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    // With no `cik` in the query, a fixed default filer is used. The value is trimmed before it is
    // validated.
    std::string cik = text::trim(ctx.query("cik").value_or("1067983"));
    // Text containing any non-digit, or longer than ten characters, is rejected before leading
    // zeros are stripped.
    if (!allDigits(cik) || cik.size() > 10) throw ApiError::badRequest("cik must be a number of up to ten digits");
    // Strips leading zeros but always keeps at least one digit. For example, "00042" gives
    // `find_first_not_of` 3, so "42" is left. For "000" the call returns npos, `min(npos, 2)` is
    // 2, and "0" is left.
    cik.erase(0, std::min(cik.find_first_not_of('0'), cik.size() - 1));
    const int limit = ctx.intQuery("limit", 40, 1, 200);
    // Looks up the filer's latest 13F as of now. If there is none, the route answers 404.
    const auto filing = mk::latest13F(app.market, cik, app.market.now());
    if (!filing) throw ApiError::notFound("No 13F filer with that CIK");
    ctx.sendJson(200, holdings13FJson(*filing, static_cast<std::size_t>(limit)));
  });

  // Filers holding a ticker or an issuer whose name contains the query.
  router.add("GET", "/institutional/13f/search", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    // The query is upper-cased here, and issuer names are upper-cased in the match, so the search
    // ignores case.
    const std::string query = text::toUpper(text::trim(ctx.query("query").value_or("")));
    if (query.empty() || query.size() > 40) throw ApiError::badRequest("query must be 1 to 40 characters");
    const std::int64_t at = app.market.now();
    json results = json::array();
    // Each filer's latest filing is scanned, and one row is added per matching holding. A filer
    // holding several matches therefore appears several times.
    for (const auto& cik : mk::institutionalFilers()) {
      const auto filing = mk::latest13F(app.market, cik, at);
      for (const auto& h : filing->holdings) {
        // A holding matches on exact symbol equality, or when the upper-cased issuer name contains
        // the query. For example, "APP" matches only the symbol APP exactly, but matches any name
        // that contains APP.
        if (h.asset->symbol != query && text::toUpper(h.asset->name).find(query) == std::string::npos) continue;
        results.push_back({{"name", filing->filerName},
                           {"cik", filing->cik},
                           {"ticker", h.asset->symbol},
                           {"issuer", h.asset->name},
                           {"value", h.valueUsd},
                           {"shares", h.shares},
                           {"reportDate", mk::isoDate(filing->reportDate)}});
      }
    }
    json out = {{"results", results}};
    // No match still answers 200, with an empty list and an explanatory note.
    if (results.empty()) out["note"] = "No filer here reports a position matching that search.";
    ctx.sendJson(200, out);
  });

  // Sample URLs are registered on the status page under "markets".
  app.status.add("markets", {"Options chain", "/stocks/AAPL/options-chain"});
  app.status.add("markets", {"13F holdings", "/dashboard/13f-holdings?cik=1067983&limit=5"});
}

}  // namespace vask::routes
