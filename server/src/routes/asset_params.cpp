/*
 * Parses the values of asset routes: symbols into assets of an expected kind, timeframe words into
 * bar minutes, query dates into a bounded span, and a span with an interval into bar rows. Bad
 * input throws ApiError::badRequest. The require functions throw notFound for an unknown or
 * wrong-kind symbol, while findAssetOfType returns nullptr instead.
 */
#include "routes/asset_params.h"

#include <map>

#include "errors.h"
#include "market/history.h"
#include "market/market_engine.h"
#include "market/market_json.h"
#include "routes/market_params.h"
#include "util/text.h"

namespace vask::routes {

namespace mk = vask::market;

namespace {

std::string canonicalText(const std::string& raw) {
  // The input is trimmed and uppercased, then one leading "$" is dropped: " $aapl " becomes
  // "AAPL".
  std::string symbol = text::toUpper(text::trim(raw));
  if (!symbol.empty() && symbol.front() == '$') symbol.erase(0, 1);
  if (!plausibleSymbol(symbol)) throw ApiError::badRequest("Invalid symbol");
  return symbol;
}

std::string kindWord(mk::AssetType type) {
  switch (type) {
    case mk::AssetType::Stock: return "stock";
    case mk::AssetType::Crypto: return "crypto asset";
    case mk::AssetType::Forex: return "currency pair";
    case mk::AssetType::Commodity: return "commodity";
  }
  // This fallback answers any value outside the listed cases.
  return "asset";
}

int minutesFrom(const std::map<std::string, int>& table, const std::string& raw, const char* message) {
  // The lookup is case-insensitive after trimming, so "1Hour" finds "1hour".
  const auto it = table.find(text::toLower(text::trim(raw)));
  if (it == table.end()) throw ApiError::badRequest(message);
  return it->second;
}

}  // namespace

const mk::Asset* findAssetOfType(AppContext& app, const std::string& raw, mk::AssetType type) {
  const mk::Asset* asset = app.market.find(canonicalText(raw));
  // A known symbol of another type yields nullptr, the same as an unknown symbol.
  return asset && asset->type() == type ? asset : nullptr;
}

const mk::Asset& requireAssetOfType(AppContext& app, const std::string& raw, mk::AssetType type) {
  const mk::Asset* asset = findAssetOfType(app, raw, type);
  if (!asset) throw ApiError::notFound("No " + kindWord(type) + " with that symbol");
  return *asset;
}

const mk::Asset& requireUsStock(AppContext& app, const std::string& raw) {
  std::string symbol = canonicalText(raw);
  // A ".US" suffix is accepted and dropped, so "AAPL.US" looks up "AAPL". Indexes are refused even
  // when listed as US stocks.
  if (symbol.ends_with(".US")) symbol.resize(symbol.size() - 3);
  const mk::Asset* asset = app.market.find(symbol);
  if (!asset || asset->type() != mk::AssetType::Stock || asset->region != mk::Region::UnitedStates ||
      asset->assetClass == mk::AssetClass::Index)
    throw ApiError::notFound("No US-listed stock with that symbol");
  return *asset;
}

int cryptoTimeframeMinutes(const std::string& text) {
  static const std::map<std::string, int> kTable = {{"1min", 1},    {"5min", 5},    {"15min", 15}, {"30min", 30},
                                                    {"1hour", 60},  {"4hour", 240}, {"1day", 1440}, {"1week", 10080}};
  return minutesFrom(kTable, text, "timeframe must be 1Min, 5Min, 15Min, 30Min, 1Hour, 4Hour, 1Day or 1Week");
}

int seriesIntervalMinutes(const std::string& text) {
  static const std::map<std::string, int> kTable = {{"minute", 1},   {"1min", 1},     {"5min", 5},
                                                    {"15min", 15},   {"30min", 30},   {"hourly", 60},
                                                    {"1h", 60},      {"4hour", 240},  {"daily", 1440},
                                                    {"1day", 1440},  {"weekly", 10080}};
  return minutesFrom(kTable, text, "interval must be minute, 5min, 15min, 30min, hourly, 4hour, daily or weekly");
}

DateSpan dateSpanQuery(const http::RequestContext& ctx, const char* firstName, const char* lastName, mk::CivilDay today,
                       int defaultDays) {
  auto dateOf = [&](const char* name) -> std::optional<mk::CivilDay> {
    const auto raw = ctx.query(name);
    if (!raw || raw->empty()) return std::nullopt;
    // A full timestamp names its date.
    const std::string day = raw->size() > 10 && (*raw)[10] == 'T' ? raw->substr(0, 10) : *raw;
    const auto parsed = mk::parseIsoDate(day);
    if (!parsed) throw ApiError::badRequest(std::string(name) + " must be a date written YYYY-MM-DD");
    return parsed;
  };
  DateSpan span;
  // last defaults to today and first to defaultDays before last, so a query with neither covers
  // defaultDays + 1 days ending today.
  span.last = dateOf(lastName).value_or(today);
  span.first = dateOf(firstName).value_or(span.last - defaultDays);
  if (span.first > span.last)
    throw ApiError::badRequest(std::string(firstName) + " must not be after " + lastName);
  // The cap is 366 * 30 = 10,980 days.
  if (span.last - span.first > 366 * 30) throw ApiError::badRequest("Dates span at most 30 years");
  return span;
}

nlohmann::json barRows(AppContext& app, const mk::Asset& asset, const DateSpan& span, int minutes, std::int64_t atMs) {
  std::vector<mk::Bar> bars;
  // Any interval of 1440 minutes or more uses daily bars, and 10080 or more folds those daily bars
  // into weekly ones.
  if (minutes >= 1440) {
    bars = app.market.dailyBarsAt(asset, span.first, span.last, atMs);
    if (minutes >= 10080) bars = mk::weeklyBars(bars);
  } else {
    // Each bar of a day's sessions, up to ~20,000 rows in one answer.
    const std::int64_t days = span.last - span.first + 1;
    // The estimate counts every minute of each day. Ten days at 5 minutes gives 10 * 1440 / 5 =
    // 2,880 rows and is allowed; a hundred days gives 28,800 and is refused.
    if (days * 1440 / minutes > 20000) throw ApiError::badRequest("Too many bars for that interval; shorten the dates");
    const std::int64_t from = mk::startOfUtcDay(span.first);
    // The window runs from the first day's UTC midnight to one millisecond before the midnight
    // after the last day.
    const std::int64_t to = mk::startOfUtcDay(span.last + 1) - 1;
    bars = app.market.intradayBarsAt(asset, from, to, minutes, atMs);
  }
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& b : bars) rows.push_back(mk::barJson(b));
  return rows;
}

}  // namespace vask::routes
