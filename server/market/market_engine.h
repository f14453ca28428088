// The simulated market: a fixed universe of stocks, funds, indices, crypto,
// currency pairs and commodities whose prices are pure functions of
// (seed, symbol, time). Everything market-related the server reports derives
// from this one engine, so movers, breadth, heatmaps, indicators and
// portfolio values agree with each other and with the quotes.
//
// All methods are const and safe to call from many threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "asset.h"
#include "asset_search.h"
#include "market_data.h"
#include "movers.h"
#include "price_model.h"
#include "universe.h"
#include "venue.h"

namespace vask::market {

class AssetTimeline;

class MarketEngine {
 public:
  // nowMillis is the clock "now" refers to (UTC epoch milliseconds); the
  // server passes the wall clock or a controllable test clock.
  MarketEngine(std::uint64_t seed, std::function<std::int64_t()> nowMillis);
  ~MarketEngine();
  MarketEngine(const MarketEngine&) = delete;
  MarketEngine& operator=(const MarketEngine&) = delete;

  std::uint64_t seed() const { return seed_; }
  std::int64_t now() const { return nowMillis_(); }

  // ---- Response bodies ------------------------------------------------------

  // GET /market/config
  nlohmann::json marketConfig() const;
  // GET /assets/search: {results: [asset...]}; limit is clamped to 1..50
  // (10 when not positive); type, when given, keeps one asset type.
  nlohmann::json searchAssets(const std::string& query, int limit) const;
  nlohmann::json searchAssets(const std::string& query, int limit, std::optional<AssetType> type) const;
  // GET /stocks/quote/{symbol}; nullopt for a symbol the universe lacks.
  std::optional<nlohmann::json> quote(const std::string& symbol) const;

  // ---- The universe ---------------------------------------------------------

  const Universe& universe() const { return universe_; }
  std::span<const Asset> assets() const { return universe_.assets(); }
  // Symbol or alias, case-insensitive; nullptr when unknown.
  const Asset* find(std::string_view symbol) const { return universe_.find(symbol); }
  std::vector<const Asset*> assetsWhere(const std::function<bool(const Asset&)>& keep) const;

  // ---- Prices (asset must belong to universe()) -----------------------------

  Quote quoteOf(const Asset& asset) const { return quoteAt(asset, now()); }
  Quote quoteAt(const Asset& asset, std::int64_t atMs) const;
  double priceAt(const Asset& asset, std::int64_t atMs) const;
  // Quotes of every asset the filter keeps, in universe order.
  std::vector<Quote> quotesWhere(const std::function<bool(const Asset&)>& keep) const;
  std::vector<Quote> quotesWhereAt(const std::function<bool(const Asset&)>& keep, std::int64_t atMs) const;

  // Daily OHLCV bars of the sessions dated first..last (venue-local dates)
  // that have opened by now; today's bar, while its session runs, is the
  // bar so far (complete == false).
  std::vector<Bar> dailyBars(const Asset& asset, CivilDay first, CivilDay last) const;
  std::vector<Bar> dailyBarsAt(const Asset& asset, CivilDay first, CivilDay last, std::int64_t atMs) const;
  // Regular-hours bars of intervalMinutes, aligned to each session's open,
  // starting in [fromMs, toMs] and not after now.
  std::vector<Bar> intradayBars(const Asset& asset, std::int64_t fromMs, std::int64_t toMs, int intervalMinutes) const;
  std::vector<Bar> intradayBarsAt(const Asset& asset, std::int64_t fromMs, std::int64_t toMs, int intervalMinutes,
                                  std::int64_t atMs) const;

  // Why the asset jumped on a session dated `date` (results, news), if it did.
  Shock shockOn(const Asset& asset, CivilDay date) const;

  // ---- Sessions -------------------------------------------------------------

  // Phase, current/last and next session of the asset's venue.
  VenueStatus sessionOf(const Asset& asset) const { return venueStatus(*asset.venue, now()); }
  VenueStatus sessionAt(const Asset& asset, std::int64_t atMs) const { return venueStatus(*asset.venue, atMs); }
  VenueStatus regionSession(Region region) const { return venueStatus(primaryVenue(region), now()); }

  // ---- Rankings -------------------------------------------------------------

  Movers movers(const std::function<bool(const Asset&)>& keep, std::size_t top) const;
  Breadth breadth(const std::function<bool(const Asset&)>& keep) const;

 private:
  const AssetTimeline& timelineOf(const Asset& asset) const;

  std::uint64_t seed_;
  std::function<std::int64_t()> nowMillis_;
  const Universe& universe_;
  AssetSearch search_;
  std::vector<std::unique_ptr<AssetTimeline>> timelines_;
};

}  // namespace vask::market
