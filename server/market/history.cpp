/*
 * Computes every history figure for one asset from a window of two sessions: the last session
 * opened by the instant and the reference session the period measures from. periodChange compares
 * the quote with the reference session's daily close. Ranges, period daily bars and daily or
 * weekly candles use the daily bars strictly after the reference date through the last session.
 * Intraday candles start at the open of the session after the reference. sparkline puts the
 * reference close in front of the candle closes, and every engine read is passed atMs as well.
 */
#include "history.h"

#include <algorithm>
#include <cmath>

#include "market_engine.h"

namespace vask::market {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kMinutesPerWeek = 7 * kMinutesPerDay;

struct Window {
  TradingDay last;
  TradingDay reference;
};

// Dereferences asset.venue unchecked, so callers must pass an asset with a venue; the reference
// session comes from the last session opened by atMs.
Window windowOf(const Asset& asset, const Period& period, std::int64_t atMs) {
  const Venue& venue = *asset.venue;
  const TradingDay last = venue.lastSessionOpenedBy(atMs);
  return {last, referenceSession(venue, period, last)};
}

// Reads only the reference date's daily bar; returns 0 when no bar exists, which periodChange then
// reports as a 0 percent change.
double referenceCloseOf(const MarketEngine& market, const Asset& asset, const TradingDay& reference, std::int64_t atMs) {
  const auto bars = market.dailyBarsAt(asset, reference.date, reference.date, atMs);
  return bars.empty() ? 0.0 : bars.front().close;
}

// One session gives 5-minute candles; up to 5 sessions or 7 days gives 30; more than 24 months or
// 731 days gives weekly; everything else is daily, e.g. 24 months gives 1440 and 25 months gives
// 10080.
int candleMinutes(const Period& period) {
  if (period.unit == Period::Unit::Sessions && period.count == 1) return 5;
  if ((period.unit == Period::Unit::Sessions && period.count <= 5) ||
      (period.unit == Period::Unit::Days && period.count <= 7))
    return 30;
  const bool long_ = (period.unit == Period::Unit::Months && period.count > 24) ||
                     (period.unit == Period::Unit::Days && period.count > 731);
  return long_ ? kMinutesPerWeek : kMinutesPerDay;
}

}  // namespace

PeriodChange periodChange(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs) {
  const Window w = windowOf(asset, period, atMs);
  PeriodChange c;
  c.period = period;
  c.reference = w.reference;
  c.last = w.last;
  c.referenceClose = referenceCloseOf(market, asset, w.reference, atMs);
  c.price = market.quoteAt(asset, atMs).price;
  // Change is rounded to the asset's decimals but the percentage is not: reference 100, price
  // 103.456 with 2 decimals gives change 3.46 and percent 3.456.
  c.change = roundTo(c.price - c.referenceClose, asset.priceDecimals);
  c.changePercent = c.referenceClose > 0 ? 100.0 * (c.price / c.referenceClose - 1.0) : 0.0;
  return c;
}

std::vector<Bar> periodDailyBars(const MarketEngine& market, const Asset& asset, const Period& period,
                                 std::int64_t atMs) {
  const Window w = windowOf(asset, period, atMs);
  // Starting at reference.date + 1 keeps the reference session out, so its close is only the
  // starting point and never a bar of the period.
  return market.dailyBarsAt(asset, w.reference.date + 1, w.last.date, atMs);
}

PriceRange priceRange(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs) {
  PriceRange r;
  for (const Bar& b : periodDailyBars(market, asset, period, atMs)) {
    // The first bar seeds both extremes; the strict comparisons keep the earlier date on ties; an
    // empty period leaves every field at 0.
    if (r.sessions == 0 || b.high > r.high) {
      r.high = b.high;
      r.highDate = b.date;
    }
    if (r.sessions == 0 || b.low < r.low) {
      r.low = b.low;
      r.lowDate = b.date;
    }
    ++r.sessions;
  }
  return r;
}

double movingAverage(const MarketEngine& market, const Asset& asset, int sessions, std::int64_t atMs) {
  if (sessions <= 0) return 0;
  const TradingDay last = asset.venue->lastSessionOpenedBy(atMs);
  // Calendar days enough for the sessions asked, holidays and weekends included.
  const int span = asset.venue->tradesWeekends ? sessions + 2 : sessions * 7 / 5 + 20;
  const auto bars = market.dailyBarsAt(asset, last.date - span, last.date, atMs);
  // Too short a history returns 0 rather than averaging fewer closes; otherwise the last
  // `sessions` bars from the end are averaged as the newest ones.
  if (bars.size() < static_cast<std::size_t>(sessions)) return 0;
  double sum = 0;
  for (auto it = bars.end() - sessions; it != bars.end(); ++it) sum += it->close;
  return sum / sessions;
}

std::vector<Bar> weeklyBars(const std::vector<Bar>& daily) {
  std::vector<Bar> out;
  for (const Bar& d : daily) {
    // Monday of the bar's week.
    const CivilDay monday = d.date - static_cast<CivilDay>((weekdayOf(d.date) + 6) % 7);
    // Bars merge only while consecutive bars share a Monday, so the input must be in date order; a
    // new week copies the day bar, keeping its open.
    if (out.empty() || out.back().date != monday) {
      Bar w = d;
      w.date = monday;
      w.timeMs = startOfUtcDay(monday);
      out.push_back(w);
      continue;
    }
    Bar& w = out.back();
    w.high = std::max(w.high, d.high);
    w.low = std::min(w.low, d.low);
    w.close = d.close;
    w.volume += d.volume;
    // High and low widen, close and completeness follow the latest day, and volume adds up.
    w.complete = d.complete;
  }
  return out;
}

Candles candles(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs) {
  return candles(market, asset, period, atMs, candleMinutes(period));
}

Candles candles(const MarketEngine& market, const Asset& asset, const Period& period, std::int64_t atMs,
                int intervalMinutes) {
  Candles c;
  // The requested size snaps to a supported one: 20000 becomes 10080, 3000 becomes 1440, 500
  // becomes 240 and 0 becomes 1.
  c.intervalMinutes = intervalMinutes >= kMinutesPerWeek ? kMinutesPerWeek
                      : intervalMinutes >= kMinutesPerDay ? kMinutesPerDay
                                                          : std::clamp(intervalMinutes, 1, 240);
  if (c.intervalMinutes < kMinutesPerDay) {
    const Window w = windowOf(asset, period, atMs);
    // Intraday candles run from the open of the first session after the reference up to atMs, the
    // same span as the daily bars.
    const TradingDay first = asset.venue->nextSession(w.reference);
    c.bars = market.intradayBarsAt(asset, first.openMs, atMs, c.intervalMinutes, atMs);
    return c;
  }
  c.bars = periodDailyBars(market, asset, period, atMs);
  if (c.intervalMinutes == kMinutesPerWeek) c.bars = weeklyBars(c.bars);
  return c;
}

std::vector<PricePoint> sparkline(const MarketEngine& market, const Asset& asset, const Period& period,
                                  std::int64_t atMs) {
  const Window w = windowOf(asset, period, atMs);
  std::vector<PricePoint> points;
  // The first point sits at the reference session's close time with its close, so the sparkline's
  // first-to-last change matches periodChange.
  points.push_back({w.reference.closeMs, referenceCloseOf(market, asset, w.reference, atMs)});
  for (const Bar& b : candles(market, asset, period, atMs).bars) points.push_back({b.timeMs, b.close});
  // A period that holds no session yet (before the first open) ends at the price.
  if (points.size() == 1) points.push_back({atMs, market.quoteAt(asset, atMs).price});
  return points;
}

}  // namespace vask::market
