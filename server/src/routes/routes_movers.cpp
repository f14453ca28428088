// Movers: the day's gainers and losers of an exchange, of crypto and of currencies, and the
// widget lists (pre-market, unusual volume, 52-week extremes). Each answer reads the market at one
// instant.
#include <algorithm>
#include <climits>

#include "http/request_context.h"
#include "market/civil_time.h"
#include "market/market_engine.h"
#include "market/movers.h"
#include "market/price_model.h"
#include "market/quote_book.h"
#include "routes/dashboard_params.h"
#include "routes/movers_json.h"
#include "routes/routes.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;
namespace mk = vask::market;

namespace {

// Serves the movers routes, each from one QuoteBook created at the market's current time.
// stockQuotes and classQuotes pick assets from the book's market by venue or asset class.
// topMovers or a local filter and sort ranks them, and rowsOf trims the JSON rows to the requested
// limit. Every local sort breaks ties by symbol. The pre-market route returns rows only when the
// requested exchange is US and the US venue is in its pre-market phase.
constexpr int kMaxTop = 50;
// Caps limit on the three widget lists; kMaxTop caps top on the gainers and losers routes.
constexpr int kMaxLimit = 100;
// A stock counts as at its 52-week extreme within this distance of it.
constexpr double kNearExtremePercent = 3.0;
// Reported as lookback_days in the 52-week answer.
constexpr int kLookbackDays = 365;

// Matches the venue by address, not by code, so the venue must be the same object the assets point
// to.
std::vector<mk::Quote> stockQuotes(mk::QuoteBook& book, const mk::Venue& venue) {
  std::vector<mk::Quote> out;
  for (const mk::Asset& a : book.market().assets())
    if (a.assetClass == mk::AssetClass::Equity && a.venue == &venue) out.push_back(book.of(a));
  return out;
}

// An empty category keeps the whole class; the crypto route passes its tier here as the category.
std::vector<mk::Quote> classQuotes(mk::QuoteBook& book, mk::AssetClass cls, const std::string& category = "") {
  std::vector<mk::Quote> out;
  for (const mk::Asset& a : book.market().assets())
    if (a.assetClass == cls && (category.empty() || a.category == category)) out.push_back(book.of(a));
  return out;
}

// Copies at most limit leading rows; clampedIntQuery keeps limit at least 1.
json rowsOf(const std::vector<json>& rows, int limit) {
  json out = json::array();
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(limit); ++i) out.push_back(rows[i]);
  return out;
}

}  // namespace

void registerMoversRoutes(http::Router& router, AppContext& app) {
  const http::RouteOptions opts{.auth = AuthMode::Optional};

  router.add("GET", "/movers/stocks", opts, [&app](RequestContext& ctx) {
    const int top = clampedIntQuery(ctx, "top", 10, 1, kMaxTop);
    const mk::Venue& venue = stockExchangeQuery(ctx);
    mk::QuoteBook book(app.market, app.market.now());
    json out = moversJson(mk::topMovers(stockQuotes(book, venue), static_cast<std::size_t>(top)));
    out["exchange"] = venue.code;
    out["asOf"] = mk::isoTimestamp(book.at());
    ctx.sendJson(200, out);
  });

  router.add("GET", "/movers/crypto", opts, [&app](RequestContext& ctx) {
    const int top = clampedIntQuery(ctx, "top", 15, 1, kMaxTop);
    // An empty tier, the default, keeps every coin and is reported as null.
    const std::string tier = wordQuery(ctx, "tier", "", {"liquid", "speculative"});
    mk::QuoteBook book(app.market, app.market.now());
    json out = moversJson(mk::topMovers(classQuotes(book, mk::AssetClass::Crypto, tier), static_cast<std::size_t>(top)));
    out["tier"] = tier.empty() ? json(nullptr) : json(tier);
    out["asOf"] = mk::isoTimestamp(book.at());
    ctx.sendJson(200, out);
  });

  router.add("GET", "/movers/forex", opts, [&app](RequestContext& ctx) {
    const int top = clampedIntQuery(ctx, "top", 10, 1, kMaxTop);
    mk::QuoteBook book(app.market, app.market.now());
    json out = moversJson(mk::topMovers(classQuotes(book, mk::AssetClass::Forex), static_cast<std::size_t>(top)));
    out["asOf"] = mk::isoTimestamp(book.at());
    ctx.sendJson(200, out);
  });

  // US stocks trading before the open, against the last close; only while the pre-market runs.
  router.add("GET", "/movers/premarket", opts, [&app](RequestContext& ctx) {
    const std::string direction = wordQuery(ctx, "direction", "up", {"up", "down"});
    const int limit = clampedIntQuery(ctx, "limit", 30, 1, kMaxLimit);
    const mk::Venue& venue = stockExchangeQuery(ctx);
    // Compared with the signed change, so with direction down a move of -2.5% passes a minimum of
    // 2.
    const double minPct = numberQuery(ctx, "minPctChange", 2, 0, 100);
    mk::QuoteBook book(app.market, app.market.now());
    // The US venue is looked up and dereferenced directly; its status drives both availability and
    // opens_at.
    const mk::Venue& us = *mk::findVenue("US");
    const mk::VenueStatus status = mk::venueStatus(us, book.at());
    // Compares addresses, like stockQuotes.
    const bool supported = &venue == &us;
    const bool open = status.phase == mk::MarketPhase::PreMarket;
    std::vector<json> rows;
    // Outside the pre-market, or for another exchange, movers is empty but the window still tells
    // when the pre-market opens.
    if (supported && open) {
      std::vector<mk::Quote> quotes = stockQuotes(book, us);
      const int sign = direction == "up" ? 1 : -1;
      // Removes quotes with no extended data, not in the pre-market phase, or whose signed change
      // is below minPct. For example, with down, -2.5 and a minimum of 2, the value 2.5 is kept.
      std::erase_if(quotes, [&](const mk::Quote& q) {
        return !q.extended || q.extended->phase != mk::MarketPhase::PreMarket || sign * q.extended->changePercent < minPct;
      });
      // Largest signed change first: biggest gains for up, biggest drops for down. Every remaining
      // quote has extended data.
      std::sort(quotes.begin(), quotes.end(), [&](const mk::Quote& x, const mk::Quote& y) {
        const double dx = sign * x.extended->changePercent, dy = sign * y.extended->changePercent;
        return dx != dy ? dx > dy : x.asset->symbol < y.asset->symbol;
      });
      for (const auto& q : quotes) rows.push_back(preMarketRowJson(q));
    }
    ctx.sendJson(200, {{"movers", rowsOf(rows, limit)},
                       {"direction", direction},
                       {"exchange", venue.code},
                       {"window",
                        {{"session", "pre"},
                         {"unsupported_exchange", !supported},
                         {"available_now", supported && open},
                         {"opens_at", mk::isoTimestamp(status.next.preOpenMs)}}},
                       {"asOf", mk::isoTimestamp(book.at())}});
  });

  // Stocks whose volume so far is at least `multiplier` times their 20-session average.
  router.add("GET", "/movers/unusual-volume", opts, [&app](RequestContext& ctx) {
    const int limit = clampedIntQuery(ctx, "limit", 30, 1, kMaxLimit);
    const mk::Venue& venue = stockExchangeQuery(ctx);
    // The multiplier defaults to 3 and is bounded to 1..100.
    const double multiplier = numberQuery(ctx, "multiplier", 3, 1, 100);
    mk::QuoteBook book(app.market, app.market.now());
    std::vector<std::pair<double, mk::Quote>> hits;
    for (const auto& q : stockQuotes(book, venue)) {
      // Skips quotes with no volume or no average, which also avoids dividing by zero.
      if (q.averageVolume <= 0 || q.volume <= 0) continue;
      // For example, a volume of 900,000 on an average of 250,000 gives 3.6, which passes a
      // multiplier of 3.
      const double ratio = q.volume / q.averageVolume;
      if (ratio >= multiplier) hits.emplace_back(ratio, q);
    }
    // Highest ratio first, then by symbol.
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
      return x.first != y.first ? x.first > y.first : x.second.asset->symbol < y.second.asset->symbol;
    });
    std::vector<json> rows;
    for (const auto& [ratio, q] : hits) {
      json row = moverRowJson(q);
      row["vol_ratio"] = mk::roundTo(ratio, 2);
      row["avg_volume"] = q.averageVolume;
      rows.push_back(std::move(row));
    }
    // Rows are listed whatever the phase; available_now only says whether the requested venue is
    // open.
    const mk::VenueStatus status = mk::venueStatus(venue, book.at());
    ctx.sendJson(200, {{"movers", rowsOf(rows, limit)},
                       {"multiplier", multiplier},
                       {"exchange", venue.code},
                       {"window",
                        {{"session", "regular"},
                         {"unsupported_exchange", false},
                         {"available_now", status.phase == mk::MarketPhase::Open}}},
                       {"asOf", mk::isoTimestamp(book.at())}});
  });

  // Stocks within a few percent of their 52-week high (or low); distance_pct is the price's
  // distance from that extreme in percent (at most 0 for highs, at least 0 for lows).
  router.add("GET", "/movers/52w-extremes", opts, [&app](RequestContext& ctx) {
    const std::string type = wordQuery(ctx, "type", "highs", {"highs", "lows"});
    const int limit = clampedIntQuery(ctx, "limit", 30, 1, kMaxLimit);
    const mk::Venue& venue = stockExchangeQuery(ctx);
    mk::QuoteBook book(app.market, app.market.now());
    const bool highs = type == "highs";
    std::vector<std::pair<double, mk::Quote>> hits;
    for (const auto& q : stockQuotes(book, venue)) {
      // A non-positive extreme means no 52-week figure, so the quote is skipped.
      const double extreme = highs ? q.week52High : q.week52Low;
      if (extreme <= 0) continue;
      // For example, a price of 97 against a high of 100 gives -3.0, which is kept. A price above
      // the high gives a positive value and is kept if within 3.
      const double distance = 100.0 * (q.price / extreme - 1.0);
      if (std::abs(distance) <= kNearExtremePercent) hits.emplace_back(distance, q);
    }
    // Closest to the extreme first.
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
      // Ordered by absolute distance, then by symbol.
      return std::abs(x.first) != std::abs(y.first) ? std::abs(x.first) < std::abs(y.first)
                                                    : x.second.asset->symbol < y.second.asset->symbol;
    });
    std::vector<json> rows;
    for (const auto& [distance, q] : hits) {
      json row = moverRowJson(q);
      row["distance_pct"] = mk::roundTo(distance, 2);
      row["week52High"] = q.week52High;
      row["week52Low"] = q.week52Low;
      rows.push_back(std::move(row));
    }
    ctx.sendJson(200, {{"movers", rowsOf(rows, limit)},
                       {"type", type},
                       {"lookback_days", kLookbackDays},
                       {"exchange", venue.code},
                       {"asOf", mk::isoTimestamp(book.at())}});
  });

  // Example requests for the movers section of the status page.
  app.status.add("movers", {"Stock movers", "/movers/stocks?top=10"});
  app.status.add("movers", {"Crypto movers", "/movers/crypto?top=15"});
  app.status.add("movers", {"Forex movers", "/movers/forex?top=10"});
  app.status.add("movers", {"Pre-market movers", "/movers/premarket?direction=up&limit=30"});
  app.status.add("movers", {"Unusual volume", "/movers/unusual-volume?limit=30"});
  app.status.add("movers", {"52-week extremes", "/movers/52w-extremes?type=highs&limit=30"});
}

}  // namespace vask::routes
