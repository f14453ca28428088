// The asset panel's prices: quote maps of crypto, currency pairs and
// commodities, their bars, and the session status of stocks and forex. Each
// request reads the market at one instant, so a quote and the last bar of the
// same request agree.
#include "errors.h"
#include "http/request_context.h"
#include "market/market_engine.h"
#include "routes/asset_json.h"
#include "routes/asset_params.h"
#include "routes/market_params.h"
#include "routes/routes.h"
#include "util/text.h"

namespace vask::routes {

namespace mk = vask::market;
using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

namespace {

// The key a client looks a pair up by: separators removed, upper case.
std::string pairKey(const std::string& raw) {
  std::string out;
  for (char c : text::toUpper(text::trim(raw)))
    if (c != '/' && c != ':' && c != '_' && c != '-') out.push_back(c);
  return out;
}

std::string plainKey(const std::string& raw) { return text::toUpper(text::trim(raw)); }

// {KEY: quote} for the listed symbols of one kind, keyed by the canonical symbol
// and by the spelling asked for. Symbols the market lacks are left out; 404 when
// none is known.
json quoteMap(AppContext& app, const std::optional<std::string>& listText, mk::AssetType type,
              std::string (*keyOf)(const std::string&)) {
  const auto list = commaList(listText.value_or(""));
  if (list.empty()) throw ApiError::badRequest("List at least one symbol");
  if (list.size() > 50) throw ApiError::badRequest("At most 50 symbols");
  const std::int64_t at = app.market.now();
  json out = json::object();
  for (const auto& raw : list) {
    const mk::Asset* asset = findAssetOfType(app, raw, type);
    if (!asset) continue;
    const json quote = assetQuoteJson(app.market.quoteAt(*asset, at));
    out[keyOf(asset->symbol)] = quote;
    out[keyOf(raw)] = quote;
  }
  if (out.empty()) throw ApiError::notFound("None of those symbols is in the market");
  return out;
}

mk::CivilDay todayOf(std::int64_t atMs) { return mk::utcDayOf(atMs); }

}  // namespace

void registerAssetRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/crypto/prices", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    ctx.sendJson(200, quoteMap(app, ctx.query("symbols"), mk::AssetType::Crypto, plainKey));
  });
  router.add("GET", "/forex/quotes", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    ctx.sendJson(200, quoteMap(app, ctx.query("pairs"), mk::AssetType::Forex, pairKey));
  });
  router.add("GET", "/commodities/quotes", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    ctx.sendJson(200, quoteMap(app, ctx.query("symbols"), mk::AssetType::Commodity, plainKey));
  });

  router.add("GET", "/crypto/bars", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& asset = requireAssetOfType(app, ctx.query("symbol").value_or(""), mk::AssetType::Crypto);
    const int minutes = cryptoTimeframeMinutes(ctx.query("timeframe").value_or("1Day"));
    const std::int64_t at = app.market.now();
    const DateSpan span = dateSpanQuery(ctx, "start", "end", todayOf(at), minutes >= 1440 ? 90 : 1);
    ctx.sendJson(200, {{"symbol", asset.symbol}, {"bars", barRows(app, asset, span, minutes, at)}});
  });

  auto series = [&app](mk::AssetType type, const char* symbolName) {
    return [&app, type, symbolName](RequestContext& ctx) {
      const mk::Asset& asset = requireAssetOfType(app, ctx.query(symbolName).value_or(""), type);
      const int minutes = seriesIntervalMinutes(ctx.query("interval").value_or("daily"));
      const std::int64_t at = app.market.now();
      const DateSpan span = dateSpanQuery(ctx, "start_date", "end_date", todayOf(at), minutes >= 1440 ? 90 : 1);
      ctx.sendJson(200, {{"symbol", asset.symbol}, {"data", barRows(app, asset, span, minutes, at)}});
    };
  };
  router.add("GET", "/forex/timeseries", {.auth = AuthMode::Optional}, series(mk::AssetType::Forex, "pair"));
  router.add("GET", "/commodities/timeseries", {.auth = AuthMode::Optional},
             series(mk::AssetType::Commodity, "symbol"));

  // The US session, or the session of a listed stock's own venue (?symbol=SAP.XETRA).
  router.add("GET", "/stocks/market-status", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::int64_t at = app.market.now();
    const auto symbol = ctx.query("symbol");
    const mk::Venue& venue = symbol && !symbol->empty()
                                 ? *requireAssetOfType(app, *symbol, mk::AssetType::Stock).venue
                                 : mk::primaryVenue(mk::Region::UnitedStates);
    ctx.sendJson(200, sessionStatusJson(mk::venueStatus(venue, at), at));
  });
  router.add("GET", "/forex/status", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::int64_t at = app.market.now();
    ctx.sendJson(200, sessionStatusJson(mk::venueStatus(*mk::findVenue("FX"), at), at));
  });

  app.status.add("markets", {"Crypto prices", "/crypto/prices?symbols=BTC-USD"});
  app.status.add("markets", {"Forex quotes", "/forex/quotes?pairs=EURUSD"});
  app.status.add("markets", {"Commodity quotes", "/commodities/quotes?symbols=GC%3DF"});
  app.status.add("markets", {"Crypto bars", "/crypto/bars?symbol=BTC-USD&timeframe=1Day"});
  app.status.add("markets", {"Forex series", "/forex/timeseries?pair=EURUSD&interval=daily"});
  app.status.add("markets", {"Commodity series", "/commodities/timeseries?symbol=GC%3DF&interval=daily"});
  app.status.add("markets", {"Stock market status", "/stocks/market-status"});
  app.status.add("markets", {"Forex market status", "/forex/status"});
}

}  // namespace vask::routes
