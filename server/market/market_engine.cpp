/*
 * Serves market data for a fixed standard universe. The constructor builds one timeline per asset,
 * and timelineOf finds an asset's timeline by its index in the universe. Quote, price and bar
 * requests are handed to that timeline. Methods without an explicit instant read the injected
 * clock once through now(), while the At variants let callers evaluate the market as of any
 * instant.
 */
#include "market_engine.h"

#include <algorithm>
#include <stdexcept>

#include "asset_timeline.h"
#include "market_config.h"
#include "market_json.h"

namespace vask::market {
namespace {

// Used when the caller passes zero or a negative limit.
constexpr int kDefaultSearchLimit = 10;
// Larger requests are capped here: a limit of 200 returns at most 50 results.
constexpr int kMaxSearchLimit = 50;

}  // namespace

MarketEngine::MarketEngine(std::uint64_t seed, std::function<std::int64_t()> nowMillis)
    : seed_(seed), nowMillis_(std::move(nowMillis)), universe_(Universe::standard()), search_(universe_) {
  // A clock is required up front, because every method without an explicit instant calls it.
  if (!nowMillis_) throw std::invalid_argument("MarketEngine needs a clock");
  timelines_.reserve(universe_.size());
  // One timeline per asset, pushed in universe order, so timelines_[i] belongs to the asset at
  // universe index i.
  for (const Asset& a : universe_.assets()) timelines_.push_back(std::make_unique<AssetTimeline>(seed_, a));
}

MarketEngine::~MarketEngine() = default;

const AssetTimeline& MarketEngine::timelineOf(const Asset& asset) const {
  const std::size_t i = universe_.indexOf(asset);
  // Guards against an asset from another universe, whose index would be past the end of
  // timelines_.
  if (i >= timelines_.size()) throw std::invalid_argument("asset is not part of this market: " + asset.symbol);
  return *timelines_[i];
}

nlohmann::json MarketEngine::marketConfig() const { return marketConfigJson(universe_); }

nlohmann::json MarketEngine::searchAssets(const std::string& query, int limit) const {
  return searchAssets(query, limit, std::nullopt);
}

nlohmann::json MarketEngine::searchAssets(const std::string& query, int limit, std::optional<AssetType> type) const {
  const int n = limit <= 0 ? kDefaultSearchLimit : std::min(limit, kMaxSearchLimit);
  nlohmann::json results = nlohmann::json::array();
  for (const Asset* a : search_.find(query, static_cast<std::size_t>(n), type)) {
    results.push_back(assetJson(*a));
  }
  return {{"results", std::move(results)}};
}

// An unknown symbol gives nullopt instead of an error; known symbols are quoted at the current
// time.
std::optional<nlohmann::json> MarketEngine::quote(const std::string& symbol) const {
  const Asset* a = universe_.find(symbol);
  if (a == nullptr) return std::nullopt;
  return quoteJson(quoteOf(*a));
}

std::vector<const Asset*> MarketEngine::assetsWhere(const std::function<bool(const Asset&)>& keep) const {
  std::vector<const Asset*> out;
  for (const Asset& a : universe_.assets()) {
    if (keep(a)) out.push_back(&a);
  }
  return out;
}

Shock MarketEngine::shockOn(const Asset& asset, CivilDay date) const {
  // A date on which the asset's venue does not trade gets a default Shock; otherwise the date is
  // turned into the venue's trading-day index.
  if (!asset.venue->isTradingDate(date)) return {};
  return timelineOf(asset).model().shockAt(asset.venue->dayIndex(date));
}

Quote MarketEngine::quoteAt(const Asset& asset, std::int64_t atMs) const { return timelineOf(asset).quoteAt(atMs); }

double MarketEngine::priceAt(const Asset& asset, std::int64_t atMs) const { return timelineOf(asset).priceAt(atMs); }

std::vector<Quote> MarketEngine::quotesWhere(const std::function<bool(const Asset&)>& keep) const {
  return quotesWhereAt(keep, now());
}

// Every matching asset is quoted at the same atMs, in universe order, so the quotes form one
// consistent snapshot.
std::vector<Quote> MarketEngine::quotesWhereAt(const std::function<bool(const Asset&)>& keep, std::int64_t atMs) const {
  std::vector<Quote> out;
  for (const Asset& a : universe_.assets()) {
    if (keep(a)) out.push_back(quoteAt(a, atMs));
  }
  return out;
}

std::vector<Bar> MarketEngine::dailyBars(const Asset& asset, CivilDay first, CivilDay last) const {
  return dailyBarsAt(asset, first, last, now());
}

std::vector<Bar> MarketEngine::dailyBarsAt(const Asset& asset, CivilDay first, CivilDay last, std::int64_t atMs) const {
  return timelineOf(asset).dailyBars(first, last, atMs);
}

std::vector<Bar> MarketEngine::intradayBars(const Asset& asset, std::int64_t fromMs, std::int64_t toMs,
                                            int intervalMinutes) const {
  return intradayBarsAt(asset, fromMs, toMs, intervalMinutes, now());
}

std::vector<Bar> MarketEngine::intradayBarsAt(const Asset& asset, std::int64_t fromMs, std::int64_t toMs,
                                              int intervalMinutes, std::int64_t atMs) const {
  return timelineOf(asset).intradayBars(fromMs, toMs, intervalMinutes, atMs);
}

Movers MarketEngine::movers(const std::function<bool(const Asset&)>& keep, std::size_t top) const {
  // Both movers and breadth quote at the current time and pass the snapshot to topMovers or
  // breadthOf.
  return topMovers(quotesWhere(keep), top);
}

Breadth MarketEngine::breadth(const std::function<bool(const Asset&)>& keep) const {
  return breadthOf(quotesWhere(keep));
}

}  // namespace vask::market
