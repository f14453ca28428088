// Everything time-dependent about one asset: sessions mapped to bars, the
// quote at an instant, daily and intraday bar series. Results depend only on
// (seed, asset, time); the small caches inside only spare recomputation and
// are safe to share between threads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "market_data.h"
#include "price_model.h"

namespace vask::market {

class AssetTimeline {
 public:
  AssetTimeline(std::uint64_t seed, const Asset& asset);
  AssetTimeline(const AssetTimeline&) = delete;
  AssetTimeline& operator=(const AssetTimeline&) = delete;

  const Asset& asset() const { return model_.asset(); }
  const PriceModel& model() const { return model_; }

  Quote quoteAt(std::int64_t t) const;
  double priceAt(std::int64_t t) const;

  // Complete bars of the sessions dated from..to (venue-local dates).
  std::vector<SessionBar> sessionBars(CivilDay from, CivilDay to) const;
  // Daily bars of the sessions dated from..to that have opened by t; a session
  // still running at t gives a bar so far.
  std::vector<Bar> dailyBars(CivilDay from, CivilDay to, std::int64_t t) const;
  // Bars of intervalMinutes aligned to each session's open, for bars starting
  // in [fromMs, toMs] and before t; regular hours only.
  std::vector<Bar> intradayBars(std::int64_t fromMs, std::int64_t toMs, int intervalMinutes, std::int64_t t) const;

 private:
  // A session's bar, with its minute path once something inside the session
  // has needed it.
  struct Session {
    SessionBar bar;
    std::vector<double> minutes;
  };
  struct YearBefore {
    std::int64_t dayIndex;  // the session this history precedes
    double high;
    double low;
    double averageVolume;
  };
  struct RunningBar {
    double price;
    double open;
    double high;
    double low;
    double volume;
    std::int64_t lastTradeMs;
  };

  // The recent sessions asked about are kept; others are computed on the spot.
  std::shared_ptr<const Session> session(const TradingDay& day, bool withMinutes) const;
  std::shared_ptr<const Session> withMinutes(const SessionBar& bar, bool keep) const;
  std::shared_ptr<const Session> remember(std::shared_ptr<const Session> entry) const;
  std::shared_ptr<const YearBefore> yearBefore(const TradingDay& day) const;
  RunningBar runningBar(const Session& session, std::int64_t t) const;

  PriceModel model_;
  mutable std::mutex mutex_;
  mutable std::array<std::shared_ptr<const Session>, 2> sessions_;
  mutable std::size_t nextSessionSlot_ = 0;
  mutable std::shared_ptr<const YearBefore> yearBefore_;
};

}  // namespace vask::market
