/*
 * Turns an asset's price model into daily bars, intraday bars and quotes for an instant t.
 * sessionBars chains sessions so each one opens from the previous bar's close. session and
 * withMinutes keep recent sessions, with or without their minute paths, in a ring guarded by
 * mutex_, and yearBefore caches one day's 52-week range and average volume. quoteAt, dailyBars and
 * intradayBars replace the final figures of a session that is still open at t with a running bar
 * up to t, and round prices to the asset's decimals.
 */
#include "asset_timeline.h"

#include <algorithm>
#include <cmath>

#include "period.h"

namespace vask::market {
namespace {

// Intraday series over longer spans than this are cut at the start.
constexpr int kMaxIntradaySessions = 400;
// Number of latest prior sessions averaged into averageVolume.
constexpr int kAverageVolumeSessions = 20;

double roundVolume(const Asset& asset, double volume) {
  // Coins trade in fractions; everything else in whole units.
  return asset.assetClass == AssetClass::Crypto ? roundTo(volume, 4) : std::round(volume);
}

Bar roundedBar(const Asset& asset, Bar bar) {
  const int d = asset.priceDecimals;
  bar.open = roundTo(bar.open, d);
  bar.high = roundTo(bar.high, d);
  bar.low = roundTo(bar.low, d);
  bar.close = roundTo(bar.close, d);
  // A vwap of 0 stays 0; daily bars are built with vwap 0.
  bar.vwap = bar.vwap > 0 ? roundTo(bar.vwap, d) : 0;
  bar.volume = roundVolume(asset, bar.volume);
  return bar;
}

}  // namespace

AssetTimeline::AssetTimeline(std::uint64_t seed, const Asset& asset) : model_(seed, asset) {}

std::vector<SessionBar> AssetTimeline::sessionBars(CivilDay from, CivilDay to) const {
  const Venue& venue = model_.venue();
  // When no session falls in [from, to], the result is empty.
  const auto first = venue.firstSessionOnOrAfter(from, to);
  if (!first) return {};
  std::vector<TradingDay> days;
  // Reserves the calendar-day count, which is an upper bound on the number of sessions.
  days.reserve(static_cast<std::size_t>(to - first->date + 1));
  days.push_back(*first);
  for (CivilDay d = first->date + 1; d <= to; ++d) {
    if (venue.isTradingDate(d)) days.push_back(venue.sessionOn(d));
  }
  TradingDay previous = venue.previousSession(*first);
  // Closes start at the session before the first one, so the first bar has a previous close;
  // closeOf indexes them by session index minus that start.
  const std::vector<double> closes = model_.closesBetween(previous.index, days.back().index);
  const std::int64_t firstIndex = previous.index;
  const auto closeOf = [&](const TradingDay& day) { return closes[static_cast<std::size_t>(day.index - firstIndex)]; };

  std::vector<SessionBar> bars;
  bars.reserve(days.size());
  double previousClose = closeOf(previous);
  for (const TradingDay& day : days) {
    bars.push_back(model_.sessionBar(day, previous, previousClose, closeOf(day)));
    previous = day;
    // The next bar takes this bar's close as emitted, so consecutive bars chain exactly.
    previousClose = bars.back().close;
  }
  return bars;
}

std::shared_ptr<const AssetTimeline::Session> AssetTimeline::remember(std::shared_ptr<const Session> entry) const {
  std::lock_guard lock(mutex_);
  for (auto& slot : sessions_) {
    // If the session is already stored, the new entry replaces it only when it has minutes or the
    // stored one lacks them; the caller gets whichever entry is kept. Otherwise the oldest slot is
    // overwritten in round-robin order.
    if (slot && slot->bar.day.index == entry->bar.day.index) {
      // Keep whichever knows more; both describe the same session.
      if (!entry->minutes.empty() || slot->minutes.empty()) slot = entry;
      return slot;
    }
  }
  sessions_[nextSessionSlot_] = entry;
  nextSessionSlot_ = (nextSessionSlot_ + 1) % sessions_.size();
  return entry;
}

std::shared_ptr<const AssetTimeline::Session> AssetTimeline::session(const TradingDay& day, bool needMinutes) const {
  std::shared_ptr<const Session> known;
  {
    std::lock_guard lock(mutex_);
    for (const auto& slot : sessions_) {
      // Every slot is scanned and the last match wins.
      if (slot && slot->bar.day.index == day.index) known = slot;
    }
  }
  if (known && (!needMinutes || !known->minutes.empty())) return known;
  // A stored session without minutes keeps its bar, and the minutes are built from that bar and
  // stored.
  if (known) return withMinutes(known->bar, true);

  const TradingDay previous = model_.venue().previousSession(day);
  auto entry = std::make_shared<Session>();
  // A session met here on its own is built directly from the model's closes, not chained from
  // neighbouring bars.
  entry->bar = model_.sessionBar(day, previous, model_.closeAt(previous.index), model_.closeAt(day.index));
  if (needMinutes) entry->minutes = model_.minutePath(entry->bar);
  return remember(std::move(entry));
}

// With keep false, the entry is returned without being stored, so past sessions do not push the
// live one out of the ring.
std::shared_ptr<const AssetTimeline::Session> AssetTimeline::withMinutes(const SessionBar& bar, bool keep) const {
  {
    std::lock_guard lock(mutex_);
    for (const auto& slot : sessions_) {
      if (slot && slot->bar.day.index == bar.day.index && !slot->minutes.empty()) return slot;
    }
  }
  auto entry = std::make_shared<const Session>(Session{bar, model_.minutePath(bar)});
  return keep ? remember(std::move(entry)) : entry;
}

std::shared_ptr<const AssetTimeline::YearBefore> AssetTimeline::yearBefore(const TradingDay& day) const {
  {
    std::lock_guard lock(mutex_);
    // One-entry cache keyed by session index; asking for a different day recomputes it and
    // replaces the entry.
    if (yearBefore_ && yearBefore_->dayIndex == day.index) return yearBefore_;
  }
  // The sessions of the year before, as the "1Y" period counts them.
  const TradingDay reference = referenceSession(model_.venue(), *parsePeriod("1Y"), day);
  // Takes the sessions strictly between the "1Y" reference session and the day itself.
  const std::vector<SessionBar> bars = sessionBars(reference.date + 1, day.date - 1);
  // Without prior sessions the figures stay 0, and quoteAt then falls back to the day's own high
  // and low.
  auto history = std::make_shared<YearBefore>(YearBefore{day.index, 0, 0, 0});
  if (!bars.empty()) {
    history->high = bars.front().high;
    history->low = bars.front().low;
    for (const SessionBar& b : bars) {
      history->high = std::max(history->high, b.high);
      history->low = std::min(history->low, b.low);
    }
    // With 250 prior bars the last 20 are averaged; with 5 bars all 5 are.
    const std::size_t n = std::min<std::size_t>(bars.size(), kAverageVolumeSessions);
    double total = 0;
    for (std::size_t i = bars.size() - n; i < bars.size(); ++i) total += bars[i].volume;
    history->averageVolume = total / static_cast<double>(n);
  }
  // The history is computed outside the lock, so two threads may both compute it; the last one
  // stored wins.
  std::lock_guard lock(mutex_);
  yearBefore_ = history;
  return history;
}

AssetTimeline::RunningBar AssetTimeline::runningBar(const Session& session, std::int64_t t) const {
  const SessionBar& bar = session.bar;
  const std::vector<double>& path = session.minutes;
  const std::int64_t elapsed = t - bar.day.openMs;
  // For example, t = 90,500 ms after the open gives minute 1, second 30.
  const int minute = static_cast<int>(elapsed / kMillisPerMinute);
  const int second = static_cast<int>(elapsed % kMillisPerMinute / kMillisPerSecond);
  RunningBar r;
  r.price = model_.priceWithinMinute(bar, path, minute, second);
  r.open = bar.open;
  r.high = r.price;
  r.low = r.price;
  // The range covers path points 0 to minute plus the current price, so the path needs at least
  // minute+1 entries; quoteAt asks for minutes whenever t is before the close.
  for (int i = 0; i <= minute; ++i) {
    r.high = std::max(r.high, path[static_cast<std::size_t>(i)]);
    r.low = std::min(r.low, path[static_cast<std::size_t>(i)]);
  }
  // Volume is the session total scaled by the volume curve's fraction at the elapsed share of the
  // session.
  r.volume = bar.volume * model_.volumeFraction(bar.day, static_cast<double>(elapsed) /
                                                              static_cast<double>(bar.day.closeMs - bar.day.openMs));
  // The time is truncated to the whole second that was priced.
  r.lastTradeMs = bar.day.openMs + minute * kMillisPerMinute + second * kMillisPerSecond;
  return r;
}

Quote AssetTimeline::quoteAt(std::int64_t t) const {
  const Asset& a = asset();
  const Venue& venue = model_.venue();
  const TradingDay day = venue.lastSessionOpenedBy(t);
  const auto current = session(day, t < day.closeMs);
  const SessionBar& bar = current->bar;

  Quote q;
  q.asset = &a;
  q.asOfMs = t;
  q.session = day;
  q.previousClose = bar.previousClose;
  if (t < day.closeMs) {
    const RunningBar r = runningBar(*current, t);
    q.phase = MarketPhase::Open;
    q.price = r.price;
    q.open = r.open;
    q.high = r.high;
    q.low = r.low;
    q.volume = r.volume;
    q.lastTradeMs = r.lastTradeMs;
  } else {
    q.price = bar.close;
    q.open = bar.open;
    q.high = bar.high;
    q.low = bar.low;
    q.volume = bar.volume;
    q.lastTradeMs = day.closeMs;
    const TradingDay next = venue.nextSession(day);
    // Before postCloseMs the phase is AfterHours; from the next session's preOpenMs it is
    // PreMarket; in between it is Closed.
    q.phase = t < day.postCloseMs ? MarketPhase::AfterHours
              : t >= next.preOpenMs ? MarketPhase::PreMarket
                                    : MarketPhase::Closed;
    if (q.phase != MarketPhase::Closed) {
      // The next session's bar is chained to today's close and passed with today's bar to
      // extendedHoursPrice.
      const SessionBar nextBar = model_.sessionBar(next, day, bar.close, model_.closeAt(next.index));
      ExtendedHoursQuote e;
      e.phase = q.phase;
      e.price = roundTo(model_.extendedHoursPrice(bar, nextBar, t), a.priceDecimals);
      // The extended-hours time is floored to the minute.
      e.timeMs = t - t % kMillisPerMinute;
      q.extended = e;
    }
  }

  const auto history = yearBefore(day);
  // A high of 0 means there were no prior sessions, so the day's own high is used.
  q.week52High = history->high > 0 ? std::max(history->high, q.high) : q.high;
  q.week52Low = history->low > 0 ? std::min(history->low, q.low) : q.low;
  q.averageVolume = history->averageVolume;

  const int d = a.priceDecimals;
  q.price = roundTo(q.price, d);
  q.previousClose = roundTo(q.previousClose, d);
  q.open = roundTo(q.open, d);
  q.high = roundTo(q.high, d);
  q.low = roundTo(q.low, d);
  q.week52High = roundTo(q.week52High, d);
  q.week52Low = roundTo(q.week52Low, d);
  q.volume = roundVolume(a, q.volume);
  q.averageVolume = roundVolume(a, q.averageVolume);
  // Change is taken from the rounded values: a price of 101.234 shows as 101.23, and against a
  // previous close of 100 the change is 1.23 and the percent 1.23.
  q.change = roundTo(q.price - q.previousClose, d);
  q.changePercent = q.previousClose > 0 ? roundTo(100.0 * (q.price / q.previousClose - 1.0), 4) : 0.0;
  if (a.hasMarketCap()) q.marketCap = std::round(a.sharesOutstanding * q.price);
  if (a.assetClass == AssetClass::Forex) {
    // With 1.2 pips of 0.0001 the half spread is 0.00006, so a price of 1.08500 gives a bid of
    // 1.08494 and an ask of 1.08506.
    const double halfSpread = a.spreadPips * a.pipSize / 2.0;
    q.bid = roundTo(q.price - halfSpread, d);
    q.ask = roundTo(q.price + halfSpread, d);
  }
  if (q.extended) {
    q.extended->change = roundTo(q.extended->price - q.price, d);
    // Extended-hours change is measured against the rounded regular price, not against the
    // previous close.
    q.extended->changePercent = q.price > 0 ? roundTo(100.0 * (q.extended->price / q.price - 1.0), 4) : 0.0;
  }
  return q;
}

double AssetTimeline::priceAt(std::int64_t t) const { return quoteAt(t).price; }

std::vector<Bar> AssetTimeline::dailyBars(CivilDay from, CivilDay to, std::int64_t t) const {
  const TradingDay live = model_.venue().lastSessionOpenedBy(t);
  // Clipping to the live session's date leaves out sessions that have not opened by t.
  const std::vector<SessionBar> sessions = sessionBars(from, std::min(to, live.date));
  std::vector<Bar> out;
  out.reserve(sessions.size());
  for (const SessionBar& s : sessions) {
    Bar bar{startOfUtcDay(s.day.date), s.day.date, s.open, s.high, s.low, s.close, s.volume, 0, true};
    // The session still open at t keeps its open, takes its high, low, close and volume from the
    // running bar, and is marked incomplete.
    if (s.day == live && t < live.closeMs) {
      const RunningBar r = runningBar(*withMinutes(s, true), t);
      bar.high = r.high;
      bar.low = r.low;
      bar.close = r.price;
      bar.volume = r.volume;
      bar.complete = false;
    }
    out.push_back(roundedBar(asset(), bar));
  }
  return out;
}

std::vector<Bar> AssetTimeline::intradayBars(std::int64_t fromMs, std::int64_t toMs, int intervalMinutes,
                                             std::int64_t t) const {
  const Venue& venue = model_.venue();
  const int interval = std::max(1, intervalMinutes);
  // Bars never reach past t, whatever toMs asks for.
  const std::int64_t end = std::min(toMs, t);
  if (end < fromMs) return {};

  const TradingDay live = venue.lastSessionOpenedBy(t);
  TradingDay lastDay = venue.lastSessionOpenedBy(end);
  // If the last session closed at or before fromMs, no bar falls in range.
  if (lastDay.closeMs <= fromMs) return {};
  TradingDay firstDay = lastDay;
  // Walks back at most kMaxIntradaySessions-1 sessions from lastDay, or until a session closes at
  // or before fromMs.
  for (int n = 1; n < kMaxIntradaySessions; ++n) {
    const TradingDay before = venue.previousSession(firstDay);
    if (before.closeMs <= fromMs) break;
    firstDay = before;
  }

  std::vector<Bar> out;
  for (const SessionBar& s : sessionBars(firstDay.date, lastDay.date)) {
    const bool running = s.day == live && t < live.closeMs;
    // Only the live session's minute path is kept in the ring; past sessions are built without
    // being stored.
    const auto path = withMinutes(s, s.day == live);
    const std::vector<double>& p = path->minutes;
    const int minutes = s.day.minutes();
    // share(x) is the cumulative volume fraction at minute x, so share(b) - share(a) is the
    // fraction traded between minutes a and b.
    const auto share = [&](double minute) { return model_.volumeFraction(s.day, minute / minutes); };

    // While the session runs, the path ends at the current second.
    int lastMinute = minutes;
    double lastPrice = s.close;
    double lastPosition = minutes;
    if (running) {
      const RunningBar r = runningBar(*path, t);
      lastMinute = static_cast<int>((t - s.day.openMs) / kMillisPerMinute);
      lastPrice = r.price;
      lastPosition = static_cast<double>(t - s.day.openMs) / kMillisPerMinute;
    }

    // Buckets start at multiples of interval from the open, and the loop stops after the bucket
    // that holds the current minute.
    for (int a = 0; a < minutes && a <= lastMinute; a += interval) {
      const std::int64_t start = s.day.openMs + a * kMillisPerMinute;
      if (start > end) break;
      if (start < fromMs) continue;
      // The last bucket ends at the close: for a 390-minute session at interval 60 it spans
      // minutes 360 to 390.
      const int b = std::min(a + interval, minutes);
      const bool partial = running && b > lastMinute;
      const int stop = partial ? lastMinute : b;

      Bar bar;
      bar.timeMs = start;
      bar.date = s.day.date;
      bar.open = p[static_cast<std::size_t>(a)];
      bar.high = bar.open;
      bar.low = bar.open;
      double weighted = 0, weights = 0;
      for (int i = a; i < stop; ++i) {
        const double next = p[static_cast<std::size_t>(i + 1)];
        bar.high = std::max(bar.high, next);
        bar.low = std::min(bar.low, next);
        const double w = share(i + 1) - share(i);
        // VWAP uses each minute's midpoint, (start + end) / 2, weighted by that minute's volume
        // share.
        weighted += w * (p[static_cast<std::size_t>(i)] + next) / 2;
        weights += w;
      }
      if (partial) {
        bar.close = lastPrice;
        bar.high = std::max(bar.high, lastPrice);
        bar.low = std::min(bar.low, lastPrice);
        // Adds the span from the last whole minute to the current instant, priced at the midpoint
        // of the path point and the live price.
        const double w = share(lastPosition) - share(stop);
        weighted += w * (p[static_cast<std::size_t>(stop)] + lastPrice) / 2;
        weights += w;
        bar.volume = s.volume * (share(lastPosition) - share(a));
        bar.complete = false;
      } else {
        bar.close = p[static_cast<std::size_t>(b)];
        bar.volume = s.volume * (share(b) - share(a));
      }
      // When no volume weight accrued, the midpoint of open and close stands in for vwap.
      bar.vwap = weights > 0 ? weighted / weights : (bar.open + bar.close) / 2;
      out.push_back(roundedBar(asset(), bar));
    }
  }
  return out;
}

}  // namespace vask::market
