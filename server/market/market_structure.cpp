/*
 * Reads price structure out of a run of daily bars in a fixed pipeline. analyseStructure fills the
 * previous day's and week's ranges first. Given enough bars, it then finds swing points, walks the
 * closes for breaks and order blocks, marks three-bar gaps, turns major swings into liquidity
 * levels and finally picks a bias with its reason. Every stage writes into the shared
 * MarketStructure, and later stages read what earlier ones stored, so findSwings must run before
 * findBreaks, findLiquidity and explain. marketStructure supplies the bars from the engine at one
 * instant.
 */
#include "market_structure.h"

#include <algorithm>

#include "market_engine.h"

namespace vask::market {
namespace {

// A minor swing must beat the two sessions on each side of it, and a major swing the five on each
// side.
constexpr std::size_t kMinorReach = 2;
constexpr std::size_t kMajorReach = 5;
// At most this many of the latest daily bars are analysed.
constexpr std::size_t kSessions = 120;
// A break or reversal this many sessions old or newer counts as recent.
constexpr std::size_t kRecentSessions = 10;

// Bar i is a turn only if it has reach bars on both sides and is strictly above (for highs) or
// below (for lows) every one of them; an equal neighbour disqualifies it. With reach 2, highs 10,
// 12, 15, 13, 11 make index 2 a swing high, but 10, 15, 15, 13, 11 make neither 15 a swing high.
bool isTurn(const std::vector<Bar>& bars, std::size_t i, std::size_t reach, bool high) {
  if (i < reach || i + reach >= bars.size()) return false;
  for (std::size_t k = i - reach; k <= i + reach; ++k) {
    if (k == i) continue;
    if (high ? bars[k].high >= bars[i].high : bars[k].low <= bars[i].low) return false;
  }
  return true;
}

// Swings are appended in bar order, so both lists are sorted by index, which findBreaks relies on.
// Every major turn is also a minor one, so a major swing appears only as a flagged minor entry.
void findSwings(const std::vector<Bar>& bars, MarketStructure& s) {
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (isTurn(bars, i, kMinorReach, true))
      s.swingHighs.push_back({bars[i].high, bars[i].date, isTurn(bars, i, kMajorReach, true), i});
    if (isTurn(bars, i, kMinorReach, false))
      s.swingLows.push_back({bars[i].low, bars[i].date, isTurn(bars, i, kMajorReach, false), i});
  }
}

// Walks the closes: a close through the latest confirmed swing high (low) is a
// bullish (bearish) break, a change of character when the trend so far pointed
// the other way. The session before a break that moved against it is the
// order block the break leaves behind.
void findBreaks(const std::vector<Bar>& bars, MarketStructure& s) {
  int trend = 0;  // +1 up, -1 down, 0 not yet known
  // high and low hold the latest confirmed swing that has not been broken yet. A break resets it,
  // so one level cannot produce two breaks.
  std::optional<SwingPoint> high, low;
  std::size_t nextHigh = 0, nextLow = 0;
  // A swing at index j becomes usable only when i > j + kMinorReach. For example, a swing at bar
  // 40 can first be broken by the close of bar 43.
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // A swing is known once its right-hand sessions have traded.
    while (nextHigh < s.swingHighs.size() && s.swingHighs[nextHigh].index + kMinorReach < i) high = s.swingHighs[nextHigh++];
    while (nextLow < s.swingLows.size() && s.swingLows[nextLow].index + kMinorReach < i) low = s.swingLows[nextLow++];
    const Bar& b = bars[i];
    // A break is a change of character only when the trend before it pointed the other way. While
    // trend is still 0, the first break counts as a BOS in either direction.
    auto record = [&](bool bullish, double level) {
      s.breaks.push_back({trend == (bullish ? -1 : 1), bullish, level, b.date, i});
      // Looks back over at most the nine sessions before the break (k from i-1 down to i-9) for
      // the nearest candle that closed against the break. Only that candle becomes the order
      // block, and no block is recorded if there is none.
      for (std::size_t k = i; k-- > 0 && k + 10 > i;) {
        const bool against = bullish ? bars[k].close < bars[k].open : bars[k].close > bars[k].open;
        if (!against) continue;
        OrderBlock ob{bullish, bars[k].high, bars[k].low, bars[k].date, false};
        // A block is mitigated once any later bar trades back into it. For a bullish block that
        // means a low at or below its top; for a bearish block, a high at or above its bottom.
        for (std::size_t j = i + 1; j < bars.size(); ++j)
          if (bullish ? bars[j].low <= ob.top : bars[j].high >= ob.bottom) ob.mitigated = true;
        s.orderBlocks.push_back(ob);
        break;
      }
      // The trend changes only on a break, so this break decides whether the next one is a CHoCH
      // or a BOS.
      trend = bullish ? 1 : -1;
    };
    // A close above the swing high is checked first, so at most one break is recorded per bar.
    if (high && b.close > high->price) {
      record(true, high->price);
      high.reset();
    } else if (low && b.close < low->price) {
      record(false, low->price);
      low.reset();
    }
  }
}

// A gap exists where the bars on either side of bar i do not overlap. For example, before.high 100
// and after.low 103 give a bullish gap from 100 to 103, dated at bar i. The gap counts as filled
// once any bar from i+2 on reaches its lower edge (bullish) or its upper edge (bearish).
void findGaps(const std::vector<Bar>& bars, MarketStructure& s) {
  for (std::size_t i = 1; i + 1 < bars.size(); ++i) {
    const Bar& before = bars[i - 1];
    const Bar& after = bars[i + 1];
    std::optional<FairValueGap> gap;
    if (after.low > before.high) gap = FairValueGap{true, after.low, before.high, bars[i].date, false};
    if (after.high < before.low) gap = FairValueGap{false, before.low, after.high, bars[i].date, false};
    if (!gap) continue;
    for (std::size_t j = i + 2; j < bars.size(); ++j)
      if (gap->bullish ? bars[j].low <= gap->low : bars[j].high >= gap->high) gap->filled = true;
    s.gaps.push_back(*gap);
  }
}

// Only major swings become levels: highs are buy-side and lows sell-side. A level is swept once
// any later bar trades strictly beyond it. Highs and lows are merged into one list and sorted by
// date.
void findLiquidity(const std::vector<Bar>& bars, MarketStructure& s) {
  auto add = [&](const SwingPoint& p, bool buySide) {
    if (!p.major) return;
    LiquidityLevel l{buySide, p.price, p.date, false};
    for (std::size_t j = p.index + 1; j < bars.size(); ++j)
      if (buySide ? bars[j].high > p.price : bars[j].low < p.price) l.swept = true;
    s.liquidity.push_back(l);
  };
  for (const auto& p : s.swingHighs) add(p, true);
  for (const auto& p : s.swingLows) add(p, false);
  std::sort(s.liquidity.begin(), s.liquidity.end(),
            [](const LiquidityLevel& a, const LiquidityLevel& b) { return a.date < b.date; });
}

void sessionLevels(const std::vector<Bar>& bars, CivilDay today, MarketStructure& s) {
  // The previous day is the last complete session.
  for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
    // A forming bar is skipped, so while today's session runs, the previous day is the last
    // finished session.
    if (!it->complete) continue;
    s.levels.previousDayHigh = it->high;
    s.levels.previousDayLow = it->low;
    break;
  }
  // The previous week runs Monday to Sunday before the week of today.
  const CivilDay monday = today - static_cast<CivilDay>((weekdayOf(today) + 6) % 7) - 7;
  // any marks the first bar inside that week, which seeds both the high and the low. With no bar
  // in the week, both stay 0.
  bool any = false;
  for (const Bar& b : bars) {
    if (b.date < monday || b.date > monday + 6) continue;
    s.levels.previousWeekHigh = any ? std::max(s.levels.previousWeekHigh, b.high) : b.high;
    s.levels.previousWeekLow = any ? std::min(s.levels.previousWeekLow, b.low) : b.low;
    any = true;
  }
}

// Picks the bias in priority order: first a break within the last kRecentSessions bars, then the
// last two swing highs and lows, then the latest break of any age, and otherwise neutral. explain
// is called only with at least kStructureMinimumCandles bars, so bars.size() - 1 cannot wrap.
void explain(const std::vector<Bar>& bars, MarketStructure& s) {
  const std::size_t last = bars.size() - 1;
  // With 120 bars (last = 119), a break at index 110 counts as recent and one at index 109 does
  // not.
  if (!s.breaks.empty() && s.breaks.back().index + kRecentSessions > last) {
    const StructureBreak& b = s.breaks.back();
    s.bias = b.bullish ? "bullish" : "bearish";
    if (b.changeOfCharacter) {
      s.biasReason = b.bullish ? "Recent trend reversal (bullish) detected" : "Recent trend reversal (bearish) detected";
      return;
    }
    // A BOS counts as confirmed when the two latest swing lows rose (bullish) or the two latest
    // swing highs fell (bearish).
    const bool higherLow = s.swingLows.size() >= 2 && s.swingLows.back().price > s.swingLows[s.swingLows.size() - 2].price;
    const bool lowerHigh =
        s.swingHighs.size() >= 2 && s.swingHighs.back().price < s.swingHighs[s.swingHighs.size() - 2].price;
    if (b.bullish && higherLow) s.biasReason = "Bullish structure break confirmed by higher lows";
    else if (!b.bullish && lowerHigh) s.biasReason = "Bearish structure break confirmed by lower highs";
    else s.biasReason = b.bullish ? "Recent structure break indicates bullish trend" : "Recent structure break indicates bearish trend";
    return;
  }
  if (s.swingHighs.size() >= 2 && s.swingLows.size() >= 2) {
    // The comparisons are strict, so equal consecutive swings count as not higher and fall into
    // the lower branches.
    const bool higherHigh = s.swingHighs.back().price > s.swingHighs[s.swingHighs.size() - 2].price;
    const bool higherLow = s.swingLows.back().price > s.swingLows[s.swingLows.size() - 2].price;
    if (higherHigh && higherLow) {
      s.bias = "bullish";
      s.biasReason = "Higher highs and higher lows — classic uptrend structure";
    } else if (!higherHigh && !higherLow) {
      s.bias = "bearish";
      s.biasReason = "Lower highs and lower lows — classic downtrend structure";
    } else if (higherLow) {
      s.bias = "neutral";
      s.biasReason = "Converging structure — higher lows with lower highs (compression/triangle)";
    } else {
      s.bias = "neutral";
      s.biasReason = "Expanding structure — lower lows with higher highs (megaphone/broadening)";
    }
    return;
  }
  if (!s.breaks.empty()) {
    s.bias = s.breaks.back().bullish ? "bullish" : "bearish";
    s.biasReason = s.breaks.back().bullish ? "Recent structure break indicates bullish trend"
                                           : "Recent structure break indicates bearish trend";
    return;
  }
  // With fewer than two swings of each kind and no break at all, the result keeps the neutral bias
  // with the compression sentence.
  s.bias = "neutral";
  s.biasReason = "Converging structure — higher lows with lower highs (compression/triangle)";
}

}  // namespace

// sessionLevels runs before the length check, so even a short history reports the previous day's
// and week's ranges. In that case the lists stay empty and the bias stays neutral.
MarketStructure analyseStructure(const std::vector<Bar>& bars, double price, CivilDay today) {
  MarketStructure s;
  s.currentPrice = price;
  s.candles = bars.size();
  sessionLevels(bars, today, s);
  if (bars.size() < kStructureMinimumCandles) {
    s.biasReason = "Insufficient price history (" + std::to_string(bars.size()) + " candles available, need " +
                   std::to_string(kStructureMinimumCandles) + ")";
    return s;
  }
  findSwings(bars, s);
  findBreaks(bars, s);
  findGaps(bars, s);
  findLiquidity(bars, s);
  explain(bars, s);
  return s;
}

MarketStructure marketStructure(const MarketEngine& market, const Asset& asset, std::int64_t atMs) {
  const TradingDay last = asset.venue->lastSessionOpenedBy(atMs);
  // Asks for more calendar days than sessions to cover closed days: 122 days for venues that trade
  // weekends, or 120 * 7 / 5 + 20 = 188 days for the others. The latest 120 bars are then kept.
  const int span = asset.venue->tradesWeekends ? static_cast<int>(kSessions) + 2 : static_cast<int>(kSessions) * 7 / 5 + 20;
  auto bars = market.dailyBarsAt(asset, last.date - span, last.date, atMs);
  if (bars.size() > kSessions) bars.erase(bars.begin(), bars.end() - static_cast<std::ptrdiff_t>(kSessions));
  // today is the venue-local date of atMs, which can be later than last.date when no session has
  // opened today.
  return analyseStructure(bars, market.quoteAt(asset, atMs).price, localDateOf(asset.venue->zone, atMs));
}

}  // namespace vask::market
