/*
 * Builds news items entirely from the market engine, so each headline agrees with the prices it
 * describes. newsOfDay gathers four kinds of item for one New York date: catalysts, earnings,
 * movers and a wrap for US equities; a recap of selected crypto assets; and high-importance macro
 * releases. It keeps only items already published by the given instant and orders them newest
 * first. newsFeed walks back day by day through newsOfDay applying a query, and findNews rebuilds
 * the day encoded in an id to look one item up. Ids come from the date, kind and a hash of a tag,
 * so the same item gets the same id on every call.
 */
#include "news.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "counter_random.h"
#include "earnings.h"
#include "macro_calendar.h"
#include "market_engine.h"

namespace vask::market {
namespace {

// New York time anchors earnings and catalyst publication times, the macro day window and the
// feed's notion of today.
constexpr TimeZone kNewYork{"America/New_York", -300, DaylightRule::UnitedStates};
constexpr const char* kWire = "Vask Newswire";
constexpr const char* kDesk = "Vask Markets Desk";
constexpr const char* kCryptoDesk = "Vask Crypto Desk";

struct Catalyst {
  const char* headline;  // "<company> ..."
  const char* cause;     // "after ..."
};
// The pool is chosen by the sign of the shock: non-negative moves draw from the good tables and
// negative moves from the bad ones.
constexpr Catalyst kGood[] = {
    {"wins a multi-year supply contract", "a multi-year contract win"},
    {"raises its full-year outlook", "a raised full-year outlook"},
    {"is upgraded to Buy at a major broker", "an analyst upgrade"},
    {"announces a larger share buyback", "a bigger buyback"},
    {"wins regulatory approval for a new product", "a regulatory approval"},
};
constexpr Catalyst kBad[] = {
    {"cuts its full-year outlook", "an outlook cut"},
    {"is downgraded to Sell at a major broker", "an analyst downgrade"},
    {"faces a regulatory probe", "news of a regulatory probe"},
    {"loses a major customer contract", "a lost customer contract"},
    {"announces the departure of its finance chief", "its finance chief's departure"},
};
constexpr Catalyst kCryptoGood[] = {{"gains after a large exchange listing", "a large exchange listing"},
                                    {"climbs as fund inflows accelerate", "faster fund inflows"}};
constexpr Catalyst kCryptoBad[] = {{"slides after an exchange outage", "an exchange outage"},
                                   {"drops as a large holder moves coins to exchanges", "a large holder moving coins"}};

// Names not in the table pass through unchanged.
std::string gicsSector(const std::string& sector) {
  static const std::map<std::string, std::string> kMap = {{"Healthcare", "Health Care"},
                                                          {"Financial Services", "Financials"},
                                                          {"Consumer Cyclical", "Consumer Discretionary"},
                                                          {"Consumer Defensive", "Consumer Staples"},
                                                          {"Basic Materials", "Materials"}};
  const auto it = kMap.find(sector);
  return it == kMap.end() ? sector : it->second;
}

// Writes only the magnitude, and callers add the sign or direction word. For example,
// percent(-3.456) gives 3.5%.
std::string percent(double v, int decimals = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f%%", decimals, std::abs(v));
  return buf;
}

std::string money(double v, int decimals = 2) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "$%.*f", decimals, v);
  return buf;
}

// Thresholds are in percent: 5 or more jumps, 2 up to 5 rises, above 0 edges up, -5 or less
// tumbles, and -2 down to -5 falls. Anything else, including exactly 0, slips.
std::string verb(double changePercent) {
  if (changePercent >= 5) return "jumps";
  if (changePercent >= 2) return "rises";
  if (changePercent > 0) return "edges up";
  if (changePercent <= -5) return "tumbles";
  if (changePercent <= -2) return "falls";
  return "slips";
}

// The id is the date as eight digits, a dash, the kind, a dash, then the low 32 bits of the tag's
// hash as eight hex digits. findNews relies on the date filling the first eight characters,
// followed by '-'.
std::string idOf(CivilDay date, const std::string& kind, const std::string& tag) {
  const YearMonthDay ymd = civilFromDays(date);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u-%s-%08llx", ymd.year, ymd.month, ymd.day, kind.c_str(),
                static_cast<unsigned long long>(hashText(tag) & 0xFFFFFFFFull));
  return buf;
}

std::string nameOf(const Asset& a) { return a.shortName.empty() ? a.name : a.shortName; }

// The pick is keyed by seed, symbol and date, so the same asset on the same day always gets the
// same catalyst.
const Catalyst& catalystFor(std::uint64_t seed, const Asset& a, CivilDay d, double move, bool crypto) {
  const std::uint64_t h = hashKey(seed, hashText("catalyst:" + a.symbol), static_cast<std::uint64_t>(d));
  if (crypto) return move >= 0 ? kCryptoGood[h % std::size(kCryptoGood)] : kCryptoBad[h % std::size(kCryptoBad)];
  return move >= 0 ? kGood[h % std::size(kGood)] : kBad[h % std::size(kBad)];
}

// One session of one asset: its close against the session before.
struct DayMove {
  const Asset* asset;
  double close;
  double changePercent;
  double z;  // the move in the asset's own daily standard deviations
  double volumeRatio;
};

// Returns nothing unless the last bar of the twelve days is a complete session dated d with a bar
// before it, so an unfinished or non-trading day yields no move. z divides the log return by the
// daily volatility. For example, 32% annual volatility over 252 days gives about 2.0% daily, so a
// log move of 0.05 gives z ≈ 2.5.
std::optional<DayMove> moveOn(const MarketEngine& m, const Asset& a, CivilDay d, std::int64_t at) {
  const auto bars = m.dailyBarsAt(a, d - 12, d, at);
  if (bars.size() < 2 || bars.back().date != d || !bars.back().complete) return std::nullopt;
  const Bar& b = bars.back();
  const Bar& p = bars[bars.size() - 2];
  const double daily = a.annualVolatility / std::sqrt(a.venue->tradesWeekends ? 365.0 : 252.0);
  // Without an averageVolume the ratio is 1, so the asset never reads as trading heavily.
  const double ratio = a.averageVolume > 0 ? b.volume / a.averageVolume : 1.0;
  return DayMove{&a, b.close, 100 * (b.close / p.close - 1), std::log(b.close / p.close) / daily, ratio};
}

void addEarnings(const MarketEngine& m, const Asset& a, CivilDay d, std::int64_t at, std::vector<NewsItem>& out) {
  for (const EarningsReport& r : earningsBetween(a, d, d)) {
    NewsItem n;
    n.kind = "earnings";
    n.date = d;
    n.id = idOf(d, n.kind, a.symbol);
    // Published at 7*60 or 16*60+5 minutes into the New York day, depending on beforeOpen. The
    // report is skipped entirely until that moment has passed.
    n.publishedMs = localToUtcMillis(kNewYork, d, r.beforeOpen ? 7 * 60 : 16 * 60 + 5);
    if (n.publishedMs > at) continue;
    // The surprise has the sign of the move it causes on the reaction session.
    const double daily = a.annualVolatility / std::sqrt(252.0);
    // The reaction session's shock is scaled by three daily deviations, so the beat or miss has
    // the sign of that move. A zero shock makes actual equal the estimate, which reads as
    // "matching".
    const double z = m.shockOn(a, r.reactionDate).logMove / (3 * daily);
    const std::uint64_t h = hashText("eps:" + a.symbol);
    // The per-symbol multiple runs from 15 to 44. The estimate is a quarter of basePrice over that
    // multiple, scaled by 1 + 0.03 × normalAt for the date and rounded to cents. For example,
    // basePrice 100 with multiple 20 gives 1.25 before scaling.
    const double pe = 15 + static_cast<double>(h % 30);
    const double estimate = std::round(100 * a.basePrice / pe / 4 * (1 + 0.03 * normalAt(h, static_cast<std::uint64_t>(d)))) / 100;
    // The actual figure sits 6% per unit of z away from the estimate, so z = 0.5 gives a figure 3%
    // above it.
    const double actual = std::round(100 * estimate * (1 + 0.06 * z)) / 100;
    const std::string verdict = actual > estimate ? "beating" : actual < estimate ? "missing" : "matching";
    n.headline = nameOf(a) + " reports " + r.fiscalPeriod + " results, " + verdict + " estimates";
    n.summary = a.name + " reported " + r.fiscalPeriod + " earnings of " + money(actual) + " a share " +
                (r.beforeOpen ? "before the open" : "after the close") + ", against a consensus of " + money(estimate) + ".";
    n.publisher = kWire;
    n.sourceTier = 1;
    n.sentimentScore = std::tanh(z);
    n.symbols = {a.symbol};
    n.sectors = {gicsSector(a.sector)};
    out.push_back(std::move(n));
  }
}

void addStocks(const MarketEngine& m, CivilDay d, std::int64_t at, std::vector<NewsItem>& out) {
  // Only US trading dates produce stock news. The venue lookup is dereferenced, so a "US" venue
  // must exist.
  const Venue& us = *findVenue("US");
  if (!us.isTradingDate(d)) return;
  const TradingDay session = us.sessionOn(d);
  std::vector<DayMove> moves;
  std::map<std::string, std::pair<double, int>> sectors;
  for (const Asset& a : m.assets()) {
    // Only US equities count here. Earnings and catalysts are checked for each one regardless of
    // the close.
    if (a.assetClass != AssetClass::Equity || a.region != Region::UnitedStates) continue;
    addEarnings(m, a, d, at, out);
    const Shock shock = m.shockOn(a, d);
    if (shock.kind == ShockKind::News) {
      // The catalyst reaches the wire before the open; the session then trades on it.
      NewsItem n;
      n.kind = "catalyst";
      n.date = d;
      n.id = idOf(d, n.kind, a.symbol);
      n.publishedMs = localToUtcMillis(kNewYork, d, 8 * 60);
      if (n.publishedMs <= at) {
        const Catalyst& c = catalystFor(m.seed(), a, d, shock.logMove, false);
        n.headline = nameOf(a) + " " + c.headline;
        n.summary = a.name + " (" + a.symbol + ") " + c.headline + ", the company said before the market opened.";
        n.publisher = kWire;
        n.sourceTier = 1;
        n.sentimentScore = shock.logMove >= 0 ? 0.6 : -0.6;
        n.symbols = {a.symbol};
        n.sectors = {gicsSector(a.sector)};
        out.push_back(std::move(n));
      }
    }
    // Until 15 minutes after the close, an asset adds no move and no sector figure, so the wrap
    // and the movers appear together once that time has passed.
    if (session.closeMs + 15 * kMillisPerMinute > at) continue;
    if (auto mv = moveOn(m, a, d, at)) {
      moves.push_back(*mv);
      sectors[a.sector].first += mv->changePercent;
      sectors[a.sector].second += 1;
    }
  }
  if (moves.empty()) return;

  // The day's wrap: the index and the sectors that led and lagged.
  std::vector<std::pair<std::string, double>> bySector;
  // Sector averages are sorted best first, and the wrap names the first sector as leading and the
  // last as lagging. With a single sector, both are the same.
  for (const auto& [s, v] : sectors) bySector.emplace_back(s, v.first / v.second);
  std::sort(bySector.begin(), bySector.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
  // A wrap needs an asset found under ^GSPC with a complete move on d. Without one, no wrap is
  // written but movers still are.
  if (const Asset* spx = m.find("^GSPC")) {
    if (auto mv = moveOn(m, *spx, d, at)) {
      NewsItem n;
      n.kind = "wrap";
      n.date = d;
      n.id = idOf(d, n.kind, "^GSPC");
      n.publishedMs = session.closeMs + 15 * kMillisPerMinute;
      const bool up = mv->changePercent >= 0;
      n.headline = std::string("S&P 500 ") + (up ? "rises " : "falls ") + percent(mv->changePercent, 2) + " as " +
                   gicsSector(bySector.front().first) + " leads and " + gicsSector(bySector.back().first) + " lags";
      // money() formats the index level, and substr(1) drops its leading '$'.
      n.summary = "The S&P 500 closed at " + money(mv->close).substr(1) + ", " + (up ? "up " : "down ") +
                  percent(mv->changePercent, 2) + ". " + gicsSector(bySector.front().first) + " stocks averaged " +
                  (bySector.front().second >= 0 ? "+" : "-") + percent(bySector.front().second, 2) + ", " +
                  gicsSector(bySector.back().first) + " " + (bySector.back().second >= 0 ? "+" : "-") +
                  percent(bySector.back().second, 2) + ".";
      n.publisher = kDesk;
      // Sentiment is tanh of the percentage itself, so a 1% rise gives about 0.76.
      n.sentimentScore = std::tanh(mv->changePercent);
      n.symbols = {"^GSPC", "SPY"};
      out.push_back(std::move(n));
    }
  }

  // The movers: the two biggest each way, and anything far outside its usual range.
  std::sort(moves.begin(), moves.end(), [](const DayMove& x, const DayMove& y) { return x.changePercent > y.changePercent; });
  // After the sort, the first two and last two moves are always picked, plus any with |z| of at
  // least 2.5. With four or fewer moves, every move is picked.
  std::vector<const DayMove*> picked;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const bool top = i < 2 || i + 2 >= moves.size();
    if (top || std::abs(moves[i].z) >= 2.5) picked.push_back(&moves[i]);
  }
  std::map<std::string, double> sectorMove;
  for (const auto& [s, v] : bySector) sectorMove[s] = v;
  // Movers are published one minute apart starting 20 minutes after the close, from the largest
  // gain downward.
  int minute = 20;
  for (const DayMove* mv : picked) {
    const Asset& a = *mv->asset;
    NewsItem n;
    n.kind = "mover";
    n.date = d;
    n.id = idOf(d, n.kind, a.symbol);
    n.publishedMs = session.closeMs + (minute++) * kMillisPerMinute;
    std::string why;
    const Shock shock = m.shockOn(a, d);
    // The reason is chosen in this order: earnings reacting on d, then a news catalyst, then a
    // sector averaging at least 1% in the stock's direction, then volume at least 1.5 times usual.
    // Otherwise the headline gives no reason.
    if (shock.kind == ShockKind::Earnings) {
      for (const auto& r : earningsBetween(a, d - 7, d))
        if (r.reactionDate == d) why = " after its " + r.fiscalPeriod + " results";
    } else if (shock.kind == ShockKind::News) {
      why = std::string(" after ") + catalystFor(m.seed(), a, d, shock.logMove, false).cause;
    } else if (const double s = sectorMove[a.sector]; std::abs(s) >= 1.0 && (s > 0) == (mv->changePercent > 0)) {
      why = " as " + gicsSector(a.sector) + " stocks " + (s > 0 ? "rally" : "slide");
    } else if (mv->volumeRatio >= 1.5) {
      why = " in heavy trading";
    }
    n.headline = nameOf(a) + " " + verb(mv->changePercent) + " " + percent(mv->changePercent) + why;
    n.summary = a.name + " (" + a.symbol + ") closed at " + money(mv->close) + ", " +
                (mv->changePercent >= 0 ? "up " : "down ") + percent(mv->changePercent, 2) + " on the day" +
                (mv->volumeRatio >= 1.5 ? ", on " + std::to_string(static_cast<int>(std::round(mv->volumeRatio * 10)) / 10) +
                                              "x its usual volume"
                                        : "") +
                ".";
    n.publisher = kDesk;
    n.sentimentScore = std::tanh(mv->z / 2.5);
    n.symbols = {a.symbol};
    n.sectors = {gicsSector(a.sector)};
    out.push_back(std::move(n));
  }
}

void addCrypto(const MarketEngine& m, CivilDay d, std::int64_t at, std::vector<NewsItem>& out) {
  // A crypto recap covers UTC day d and is published ten minutes into the next UTC day, so no
  // recap appears before then.
  const std::int64_t published = startOfUtcDay(d + 1) + 10 * kMillisPerMinute;
  if (published > at) return;
  for (const Asset& a : m.assets()) {
    if (a.assetClass != AssetClass::Crypto) continue;
    const Shock shock = m.shockOn(a, d);
    // BTC-USD and ETH-USD get a recap every day; other crypto assets get one only on days with a
    // shock.
    const bool major = a.symbol == "BTC-USD" || a.symbol == "ETH-USD";
    if (!major && shock.kind == ShockKind::None) continue;
    const auto mv = moveOn(m, a, d, at);
    if (!mv) continue;
    NewsItem n;
    n.kind = "crypto";
    n.date = d;
    n.id = idOf(d, n.kind, a.symbol);
    n.publishedMs = published;
    if (shock.kind == ShockKind::News) {
      const Catalyst& c = catalystFor(m.seed(), a, d, shock.logMove, true);
      n.headline = nameOf(a) + " " + c.headline + ", " + (mv->changePercent >= 0 ? "up " : "down ") + percent(mv->changePercent);
    } else {
      // Prices under 10 are shown with four decimals. Others get none in the headline and two in
      // the summary.
      n.headline = nameOf(a) + " " + verb(mv->changePercent) + " " + percent(mv->changePercent) + " to " + money(mv->close, mv->close < 10 ? 4 : 0);
    }
    n.summary = a.name + " ended the UTC day at " + money(mv->close, mv->close < 10 ? 4 : 2) + ", " +
                (mv->changePercent >= 0 ? "up " : "down ") + percent(mv->changePercent, 2) + ".";
    n.publisher = kCryptoDesk;
    n.sentimentScore = std::tanh(mv->z / 2.5);
    n.symbols = {a.symbol};
    out.push_back(std::move(n));
  }
}

void addMacro(const MarketEngine& m, CivilDay d, std::int64_t at, std::vector<NewsItem>& out) {
  // The calendar is rebuilt from the seed on each call. It is asked for events from New York
  // midnight on d to one millisecond before the next midnight, as seen at `at`.
  const MacroCalendar calendar(m.seed());
  for (const MacroEvent& e : calendar.events(localToUtcMillis(kNewYork, d, 0), localToUtcMillis(kNewYork, d, 24 * 60) - 1, at)) {
    // Only high-importance releases with both an actual and a forecast become items.
    if (!e.actual || !e.forecast || e.importance != "high") continue;
    char figure[64], forecast[64];
    // Figures in unit K print with no decimals and all others with one, followed by the unit.
    std::snprintf(figure, sizeof figure, "%.*f%s", e.unit == "K" ? 0 : 1, *e.actual, e.unit.c_str());
    std::snprintf(forecast, sizeof forecast, "%.*f%s", e.unit == "K" ? 0 : 1, *e.forecast, e.unit.c_str());
    const double surprise = *e.actual - *e.forecast;
    NewsItem n;
    n.kind = "macro";
    n.date = d;
    n.id = idOf(d, n.kind, e.id);
    // Items are published one minute after the release time.
    n.publishedMs = e.timeMs + kMillisPerMinute;
    n.headline = std::string(e.country == "US" ? "US " : "") + e.name + " at " + figure + " for " + e.period + ", " +
                 (surprise > 0 ? "above" : surprise < 0 ? "below" : "in line with") + " the " + forecast + " forecast";
    n.summary = e.name + " came in at " + figure + " for " + e.period + " (consensus " + forecast + ", previous " +
                (e.previous ? std::to_string(*e.previous).substr(0, std::to_string(*e.previous).find('.') + 2) : "n/a") + ").";
    n.publisher = kWire;
    n.sourceTier = 1;
    // Hotter inflation weighs on markets; stronger activity lifts them.
    const bool inflation = e.name.find("CPI") != std::string::npos || e.name.find("PPI") != std::string::npos ||
                           e.name.find("PCE") != std::string::npos;
    // Unemployment and claims releases, like the inflation names, count a higher figure as
    // negative. The score is ±0.4 or 0, so the clamp never changes it.
    const double sign = inflation ? -1 : (e.name.find("Unemployment") != std::string::npos || e.name.find("Claims") != std::string::npos ? -1 : 1);
    n.sentimentScore = std::clamp(sign * (surprise > 0 ? 0.4 : surprise < 0 ? -0.4 : 0.0), -1.0, 1.0);
    // US releases are tagged with ^TNX and all others with ^STOXX50E.
    n.symbols = {e.country == "US" ? "^TNX" : "^STOXX50E"};
    out.push_back(std::move(n));
  }
}

// Each non-empty filter must pass. Symbols and sectors need at least one shared entry, so an item
// with no sectors fails any sector filter. The tier must be listed, and the sentiment bounds are
// inclusive.
bool matches(const NewsItem& n, const NewsQuery& q) {
  if (!q.symbols.empty() && std::none_of(n.symbols.begin(), n.symbols.end(), [&](const std::string& s) {
        return std::find(q.symbols.begin(), q.symbols.end(), s) != q.symbols.end();
      }))
    return false;
  if (!q.sectors.empty() && std::none_of(n.sectors.begin(), n.sectors.end(), [&](const std::string& s) {
        return std::find(q.sectors.begin(), q.sectors.end(), s) != q.sectors.end();
      }))
    return false;
  if (!q.tiers.empty() && std::find(q.tiers.begin(), q.tiers.end(), n.sourceTier) == q.tiers.end()) return false;
  if (q.sentimentMin && n.sentimentScore < *q.sentimentMin) return false;
  if (q.sentimentMax && n.sentimentScore > *q.sentimentMax) return false;
  return true;
}

}  // namespace

// The bands use strict bounds: exactly ±0.3 is neutral, while catalysts at ±0.6 and macro items at
// ±0.4 fall outside the neutral band.
std::string sentimentBand(double score) {
  if (score > 0.3) return "bullish";
  if (score < -0.3) return "bearish";
  return "neutral";
}

std::vector<NewsItem> newsOfDay(const MarketEngine& market, CivilDay date, std::int64_t atMs) {
  std::vector<NewsItem> out;
  addStocks(market, date, atMs, out);
  addCrypto(market, date, atMs, out);
  addMacro(market, date, atMs, out);
  // Sorted newest first, with ties ordered by id so the order does not depend on which source
  // added an item first.
  std::stable_sort(out.begin(), out.end(), [](const NewsItem& a, const NewsItem& b) {
    return a.publishedMs != b.publishedMs ? a.publishedMs > b.publishedMs : a.id < b.id;
  });
  return out;
}

std::vector<NewsItem> newsFeed(const MarketEngine& market, const NewsQuery& query, std::int64_t atMs) {
  std::vector<NewsItem> out;
  const CivilDay today = localDateOf(kNewYork, atMs);
  // Days run from today (back = 0) through maxDays back inclusive, and the loop stops early once
  // limit items are collected. Each day is regenerated from scratch.
  for (int back = 0; back <= query.maxDays && out.size() < query.limit; ++back) {
    for (NewsItem& n : newsOfDay(market, today - back, atMs)) {
      if (out.size() >= query.limit) break;
      if (matches(n, query)) out.push_back(std::move(n));
    }
  }
  return out;
}

std::optional<NewsItem> findNews(const MarketEngine& market, const std::string& id, std::int64_t atMs) {
  // Rejects ids shorter than ten characters or without '-' at position 8. It then parses the first
  // eight characters as year, month and day, accepting only months 1–12 and days 1–31. Items not
  // yet published at atMs cannot be found.
  if (id.size() < 10 || id[8] != '-') return std::nullopt;
  int y = 0;
  unsigned mo = 0, dd = 0;
  if (std::sscanf(id.c_str(), "%4d%2u%2u", &y, &mo, &dd) != 3 || mo < 1 || mo > 12 || dd < 1 || dd > 31) return std::nullopt;
  for (NewsItem& n : newsOfDay(market, daysFromCivil(y, mo, dd), atMs))
    if (n.id == id) return std::move(n);
  return std::nullopt;
}

}  // namespace vask::market
