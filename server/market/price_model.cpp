#include "price_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "counter_random.h"
#include "earnings.h"

namespace vask::market {
namespace {

// Stream tags keep the draws of different purposes apart.
enum Stream : std::uint64_t {
  kPhase = 1,
  kGap,
  kHigh,
  kLow,
  kVolume,
  kVolumeSpike,
  kVolumeSpikeSize,
  kHighMinute,
  kLowMinute,
  kMinute,
  kSecond,
  kAfterHours,
  kPreMarket,
  kNewsDay,
  kNewsJump,
  kEarningsJump,
  kJumpPhase,
};

// Jumps are paid back linearly over segments of this many sessions.
constexpr std::int64_t kJumpSegment = 256;

constexpr std::int64_t kDefaultPeriod = 512;  // about two years of trading days
constexpr std::int64_t kCryptoPeriod = 256;   // crypto moves faster; pin it more often
constexpr std::int64_t kVolatilityPeriod = 64;  // volatility gauges revert within a quarter

// Share of a day's variance that falls between sessions.
double overnightShare(AssetClass assetClass) {
  switch (assetClass) {
    case AssetClass::Equity:
    case AssetClass::Etf:
    case AssetClass::Index: return 0.20;
    case AssetClass::Commodity: return 0.05;
    case AssetClass::Forex: return 0.10;  // only the weekend break
    case AssetClass::Crypto: return 0.0;
  }
  return 0.0;
}

std::int64_t factorPeriod(const std::string& factor) {
  if (factor.starts_with("crypto:")) return kCryptoPeriod;
  if (factor.starts_with("volatility:")) return kVolatilityPeriod;
  return kDefaultPeriod;
}

std::int64_t ownPeriod(const Asset& asset) {
  if (asset.assetClass == AssetClass::Crypto) return kCryptoPeriod;
  for (const auto& f : asset.factors) {
    if (f.factor.starts_with("volatility:")) return kVolatilityPeriod;
  }
  return kDefaultPeriod;
}

PinnedWalk walkFor(std::uint64_t key, std::int64_t period) {
  return PinnedWalk(key, period, static_cast<std::int64_t>(hashKey(key, kPhase) % static_cast<std::uint64_t>(period)));
}

// Reflects x into [lo, hi] so that a path leaving the range bounces back in
// continuously.
double fold(double x, double lo, double hi) {
  const double width = hi - lo;
  if (!(width > 0)) return lo;
  double y = std::fmod(x - lo, 2 * width);
  if (y < 0) y += 2 * width;
  return lo + (y > width ? 2 * width - y : y);
}

std::uint64_t dayKey(std::uint64_t key, Stream stream, std::int64_t dayIndex) {
  return hashKey(key, stream, static_cast<std::uint64_t>(dayIndex));
}

}  // namespace

double roundTo(double value, int decimals) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const double scale = decimals >= 0 && decimals <= 12 ? kPowersOfTen[decimals] : std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

PriceModel::PriceModel(std::uint64_t seed, const Asset& asset)
    : asset_(&asset),
      key_(hashKey(seed, hashText("asset:" + asset.symbol))),
      logBase_(std::log(asset.basePrice)),
      dailyVolatility_(asset.annualVolatility / std::sqrt(asset.venue->tradesWeekends ? 365.0 : 252.0)),
      diffusionVolatility_(dailyVolatility_) {
  // Results move a stock about three of its ordinary days; a news day a little less.
  // Stable coins and everything without company news keep a plain walk.
  if (reportsEarnings(asset)) {
    earningsJump_ = 3.0 * dailyVolatility_;
    newsJump_ = 2.5 * dailyVolatility_;
    newsRate_ = 0.008;
  } else if (asset.assetClass == AssetClass::Crypto && asset.annualVolatility > 0.1) {
    newsJump_ = 2.5 * dailyVolatility_;
    newsRate_ = 0.012;
  }
  // Jump variance per session: four reports a year plus the news days.
  const double sessionsPerYear = asset.venue->tradesWeekends ? 365.0 : 252.0;
  const double jumpVariance = earningsJump_ * earningsJump_ * 4.0 / sessionsPerYear + newsJump_ * newsJump_ * newsRate_;
  const double base = dailyVolatility_ * dailyVolatility_;
  diffusionVolatility_ = std::sqrt(std::max(base - jumpVariance, 0.5 * base));
  double shared = 0;
  for (const auto& f : asset.factors) shared += f.weight * f.weight;
  // Loadings describe correlations; scale them down if they overshoot.
  const double scale = shared > 1.0 ? 1.0 / std::sqrt(shared) : 1.0;
  for (const auto& f : asset.factors) {
    const std::uint64_t factorKey = hashKey(seed, hashText("factor:" + f.factor));
    components_.push_back({walkFor(factorKey, factorPeriod(f.factor)), f.weight * scale});
  }
  const double own = std::sqrt(std::max(0.0, 1.0 - shared * scale * scale));
  if (own > 1e-9) components_.push_back({walkFor(key_, ownPeriod(asset)), own});
}

std::int64_t PriceModel::jumpPhase() const {
  return static_cast<std::int64_t>(hashKey(key_, kJumpPhase) % kJumpSegment);
}

void PriceModel::shocksBetween(std::int64_t first, std::int64_t last, Shock* out) const {
  if (newsRate_ <= 0 && earningsJump_ <= 0) return;
  const Venue& v = venue();
  const std::int64_t phase = jumpPhase();
  if (earningsJump_ > 0) {
    // A report reacts on its own session (before the open) or the next one.
    for (const auto& r : earningsBetween(*asset_, v.dateOfIndex(first) - 7, v.dateOfIndex(last))) {
      const std::int64_t i = v.dayIndex(r.reactionDate);
      if (i < first || i > last) continue;
      out[i - first] = {ShockKind::Earnings, earningsJump_ * standardNormal(dayKey(key_, kEarningsJump, i))};
    }
  }
  if (newsRate_ <= 0) return;
  for (std::int64_t i = first; i <= last; ++i) {
    if (out[i - first].kind != ShockKind::None) continue;
    if (uniform01(dayKey(key_, kNewsDay, i)) >= newsRate_ || !v.isTradingDate(v.dateOfIndex(i))) continue;
    // A segment's first session carries none: it is where repayment ends.
    if (floorMod(i - phase, kJumpSegment) == 0) continue;
    out[i - first] = {ShockKind::News, newsJump_ * standardNormal(dayKey(key_, kNewsJump, i))};
  }
}

Shock PriceModel::shockAt(std::int64_t dayIndex) const {
  Shock s;
  shocksBetween(dayIndex, dayIndex, &s);
  if (s.kind == ShockKind::Earnings && floorMod(dayIndex - jumpPhase(), kJumpSegment) == 0) return {};
  return s;
}

void PriceModel::addJumpLevels(std::int64_t first, std::int64_t last, double* out) const {
  if (newsRate_ <= 0 && earningsJump_ <= 0) return;
  const std::int64_t phase = jumpPhase();
  std::vector<Shock> shocks;
  for (std::int64_t segment = floorDiv(first - phase, kJumpSegment);; ++segment) {
    const std::int64_t p0 = phase + segment * kJumpSegment;
    if (p0 > last) break;
    // Jumps on (p0, p0 + L), repaid along the segment so the level is 0 at both ends.
    shocks.assign(static_cast<std::size_t>(kJumpSegment), Shock{});
    shocksBetween(p0 + 1, p0 + kJumpSegment - 1, shocks.data() + 1);
    double total = 0;
    for (const Shock& sh : shocks) total += sh.logMove;
    double sum = 0;
    for (std::int64_t i = p0; i < p0 + kJumpSegment && i <= last; ++i) {
      sum += shocks[static_cast<std::size_t>(i - p0)].logMove;
      if (i < first) continue;
      out[i - first] += sum - total * static_cast<double>(i - p0) / static_cast<double>(kJumpSegment);
    }
  }
}

double PriceModel::closeAt(std::int64_t dayIndex) const {
  double walk = 0;
  for (const auto& c : components_) walk += c.weight * c.walk.at(dayIndex);
  double jump = 0;
  addJumpLevels(dayIndex, dayIndex, &jump);
  return std::exp(logBase_ + diffusionVolatility_ * walk + jump);
}

std::vector<double> PriceModel::closesBetween(std::int64_t firstIndex, std::int64_t lastIndex) const {
  if (lastIndex < firstIndex) return {};
  const auto n = static_cast<std::size_t>(lastIndex - firstIndex + 1);
  std::vector<double> sum(n, 0.0);
  std::vector<double> values;
  values.reserve(n);
  for (const auto& c : components_) {
    values.clear();
    c.walk.fill(firstIndex, lastIndex, values);
    for (std::size_t i = 0; i < n; ++i) sum[i] += c.weight * values[i];
  }
  std::vector<double> jumps(n, 0.0);
  addJumpLevels(firstIndex, lastIndex, jumps.data());
  for (std::size_t i = 0; i < n; ++i) sum[i] = std::exp(logBase_ + diffusionVolatility_ * sum[i] + jumps[i]);
  return sum;
}

double PriceModel::gapShare(const TradingDay& day, const TradingDay& previous) const {
  // Back-to-back sessions (crypto days, forex weekdays) cannot gap.
  if (day.openMs <= previous.closeMs) return 0.0;
  return overnightShare(asset_->assetClass);
}

double PriceModel::intradayVolatility() const {
  // The share of the day's variance the overnight gap does not take.
  return dailyVolatility_ * std::sqrt(1.0 - overnightShare(asset_->assetClass));
}

SessionBar PriceModel::sessionBar(const TradingDay& day, const TradingDay& previous, double previousClose,
                                  double close) const {
  SessionBar bar;
  bar.day = day;
  bar.previousClose = previousClose;
  bar.close = close;
  // A jump mostly shows in the opening gap when the news came out while the
  // market was shut; markets that never close take it during the session.
  const Shock shock = shockAt(day.index);
  const bool hadBreak = day.openMs > previous.closeMs;
  const double jumpGap = shock.kind == ShockKind::None || !hadBreak ? 0.0 : 0.8 * shock.logMove;
  bar.open = previousClose * std::exp(jumpGap + dailyVolatility_ * std::sqrt(gapShare(day, previous)) *
                                                    standardNormal(dayKey(key_, kGap, day.index)));
  const double excursion = 0.5 * intradayVolatility();
  bar.high = std::max(bar.open, close) * std::exp(excursion * std::abs(standardNormal(dayKey(key_, kHigh, day.index))));
  bar.low = std::min(bar.open, close) * std::exp(-excursion * std::abs(standardNormal(dayKey(key_, kLow, day.index))));

  if (asset_->averageVolume > 0) {
    // Busier on big moves, and now and then a news day at several times the usual turnover.
    const double move = std::abs(std::log(close / previousClose)) / dailyVolatility_;
    double multiple = std::exp(0.3 * standardNormal(dayKey(key_, kVolume, day.index)) - 0.045) * (0.75 + 0.3 * move);
    if (shock.kind != ShockKind::None) {
      multiple *= 2.5 + std::abs(shock.logMove) / dailyVolatility_;
    } else if (newsRate_ <= 0 && uniform01(dayKey(key_, kVolumeSpike, day.index)) < 0.015) {
      multiple *= 3.0 + 3.0 * uniform01(dayKey(key_, kVolumeSpikeSize, day.index));
    }
    bar.volume = asset_->averageVolume * multiple;
  }
  return bar;
}

std::vector<double> PriceModel::minutePath(const SessionBar& bar) const {
  const int minutes = bar.day.minutes();
  std::vector<double> path(static_cast<std::size_t>(minutes) + 1);
  const double logLow = std::log(bar.low);
  const double logHigh = std::log(bar.high);
  if (minutes < 3) {
    for (int i = 0; i <= minutes; ++i) path[static_cast<std::size_t>(i)] = i == minutes ? bar.close : bar.open;
    return path;
  }

  // The high and the low are reached at two distinct interior minutes.
  const int interior = minutes - 1;
  const int highMinute = 1 + static_cast<int>(uniform01(dayKey(key_, kHighMinute, bar.day.index)) * interior);
  int lowMinute = 1 + static_cast<int>(uniform01(dayKey(key_, kLowMinute, bar.day.index)) * interior);
  if (lowMinute == highMinute) lowMinute = highMinute > 1 ? highMinute - 1 : highMinute + 1;

  struct Pin {
    int minute;
    double value;
  };
  Pin pins[4] = {{0, std::log(bar.open)}, {highMinute, logHigh}, {lowMinute, logLow}, {minutes, std::log(bar.close)}};
  std::sort(pins + 1, pins + 3, [](const Pin& a, const Pin& b) { return a.minute < b.minute; });

  const double minuteVolatility = intradayVolatility() / std::sqrt(static_cast<double>(minutes));
  const std::uint64_t key = dayKey(key_, kMinute, bar.day.index);
  for (int i = 0; i < 3; ++i) {
    const Bridge bridge(key, pins[i].minute, pins[i].value, pins[i + 1].minute, pins[i + 1].value,
                        minuteVolatility * minuteVolatility);
    bridge.fill(pins[i].minute, pins[i + 1].minute, path.data() + pins[i].minute);
  }
  for (double& x : path) x = std::exp(fold(x, logLow, logHigh));
  // The pins are exact; keep them free of exp/log round-off.
  path.front() = bar.open;
  path.back() = bar.close;
  path[static_cast<std::size_t>(highMinute)] = bar.high;
  path[static_cast<std::size_t>(lowMinute)] = bar.low;
  return path;
}

double PriceModel::priceWithinMinute(const SessionBar& bar, const std::vector<double>& path, int minute,
                                     int second) const {
  const auto m = static_cast<std::size_t>(minute);
  if (second <= 0 || m + 1 >= path.size()) return path[std::min(m, path.size() - 1)];
  const double minuteVolatility = intradayVolatility() / std::sqrt(static_cast<double>(bar.day.minutes()));
  const Bridge bridge(hashKey(dayKey(key_, kSecond, bar.day.index), m), 0, std::log(path[m]), 60,
                      std::log(path[m + 1]), minuteVolatility * minuteVolatility / 60.0);
  return std::exp(fold(bridge.at(second), std::log(bar.low), std::log(bar.high)));
}

double PriceModel::volumeFraction(const TradingDay& day, double x) const {
  x = std::clamp(x, 0.0, 1.0);
  if (day.minutes() >= 20 * 60) return x;
  // Density 1 + 12 (x - 1/2)^2: four times busier at the bell than at midday.
  const double c = x - 0.5;
  return (x + 4.0 * (c * c * c + 0.125)) / 2.0;
}

double PriceModel::restingPrice(const SessionBar& session, const SessionBar& next) const {
  // Overnight trading prices in part of the coming gap.
  return session.close * std::pow(next.open / session.close, 0.4);
}

double PriceModel::extendedHoursPrice(const SessionBar& session, const SessionBar& next, std::int64_t t) const {
  const double resting = restingPrice(session, next);
  const double minuteVolatility = 0.3 * intradayVolatility() / std::sqrt(std::max(1, session.day.minutes()));
  const double variance = minuteVolatility * minuteVolatility;
  if (t >= session.day.closeMs && t < session.day.postCloseMs) {
    const auto span = (session.day.postCloseMs - session.day.closeMs) / kMillisPerMinute;
    const Bridge bridge(dayKey(key_, kAfterHours, session.day.index), 0, std::log(session.close), span,
                        std::log(resting), variance);
    return std::exp(bridge.at((t - session.day.closeMs) / kMillisPerMinute));
  }
  if (t >= next.day.preOpenMs && t < next.day.openMs) {
    const auto span = (next.day.openMs - next.day.preOpenMs) / kMillisPerMinute;
    const Bridge bridge(dayKey(key_, kPreMarket, next.day.index), 0, std::log(resting), span, std::log(next.open),
                        variance);
    return std::exp(bridge.at((t - next.day.preOpenMs) / kMillisPerMinute));
  }
  if (t < session.day.closeMs) return session.close;
  if (t >= next.day.openMs) return next.open;
  return resting;
}

}  // namespace vask::market
