// The price process of one asset, as pure functions of (seed, asset, time):
//
//  * Daily closes follow a random walk over the venue's trading-day index:
//    a weighted sum of shared factor walks (market, sector, dollar, ...) and
//    the asset's own walk, each pinned back to zero periodically so prices
//    stay near their reference level.
//  * Each session opens at the previous close times an overnight gap, and
//    its high and low lie beyond the open and close by random excursions.
//  * Within the session a minute path bridges open to close through the
//    high and the low, folded into the day's range; seconds refine a minute.
//  * Companies jump on the sessions that react to their quarterly results and,
//    now and then, on a news day; coins on news days. Jumps are part of the
//    close (mostly taken in the opening gap), are paid back slowly so prices
//    stay near their level, and take a share of the asset's variance so its
//    total volatility stays what the universe says.
//  * US stocks also drift between sessions in pre-market and after-hours.
#pragma once

#include <cstdint>
#include <vector>

#include "asset.h"
#include "brownian_bridge.h"
#include "venue.h"

namespace vask::market {

// Why a session jumped.
enum class ShockKind { None, Earnings, News };

struct Shock {
  ShockKind kind = ShockKind::None;
  double logMove = 0;  // the jump in log price
};

// One complete regular session.
struct SessionBar {
  TradingDay day;
  double previousClose = 0;  // the close of the session before
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  double volume = 0;
};

class PriceModel {
 public:
  PriceModel(std::uint64_t seed, const Asset& asset);

  const Asset& asset() const { return *asset_; }
  const Venue& venue() const { return *asset_->venue; }
  double dailyVolatility() const { return dailyVolatility_; }

  // The jump on a session, if any (index on the venue's trading-day axis).
  Shock shockAt(std::int64_t dayIndex) const;

  // Close of the session at a trading-day index (unrounded).
  double closeAt(std::int64_t dayIndex) const;
  // Closes for every index in [firstIndex, lastIndex].
  std::vector<double> closesBetween(std::int64_t firstIndex, std::int64_t lastIndex) const;

  // The session's open, high, low and volume given its close and the
  // previous session's close.
  SessionBar sessionBar(const TradingDay& day, const TradingDay& previous, double previousClose, double close) const;

  // Regular-hours prices at each minute from the open (index 0) to the close
  // (index minutes()): starts at the open, ends at the close, touches the
  // high and the low and never leaves them.
  std::vector<double> minutePath(const SessionBar& bar) const;
  // Price at a second within a minute of the session; second 0 is the minute's own point.
  double priceWithinMinute(const SessionBar& bar, const std::vector<double>& path, int minute, int second) const;

  // Share of a session's volume traded by a fraction of its length (more at
  // the open and the close for stock sessions, even around the clock).
  double volumeFraction(const TradingDay& day, double sessionFraction) const;

  // Price outside regular hours between a session and the next one: after
  // hours it drifts from the close towards part of the coming gap, in the
  // pre-market on to the next open; overnight it rests in between.
  double extendedHoursPrice(const SessionBar& session, const SessionBar& next, std::int64_t t) const;

 private:
  struct Component {
    PinnedWalk walk;
    double weight;
  };

  double gapShare(const TradingDay& day, const TradingDay& previous) const;
  double intradayVolatility() const;
  double restingPrice(const SessionBar& session, const SessionBar& next) const;
  std::int64_t jumpPhase() const;
  // Jumps of the sessions [first, last] written to out[index - first] (left alone where none).
  void shocksBetween(std::int64_t first, std::int64_t last, Shock* out) const;
  // Sum of jumps up to each index in [first, last], minus their slow pay-back.
  void addJumpLevels(std::int64_t first, std::int64_t last, double* out) const;

  const Asset* asset_;
  std::uint64_t key_;
  double logBase_;
  double dailyVolatility_;
  double diffusionVolatility_;  // the part of the daily volatility jumps leave to the walk
  double earningsJump_ = 0;     // standard deviation of a results jump, in log price
  double newsJump_ = 0;
  double newsRate_ = 0;         // chance of a news jump per session
  std::vector<Component> components_;
};

double roundTo(double value, int decimals);

}  // namespace vask::market
