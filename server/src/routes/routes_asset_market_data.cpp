// Crypto market data, order book and recent trades; commodity statistics,
// related contracts and seasonality. Figures come from the same history and
// instant as the quote: cap and supply are the quote's, the book straddles
// the price, trades print on the day's path, 52-week values are the quote's.
#include <algorithm>
#include <cmath>
#include <map>

#include "errors.h"
#include "http/request_context.h"
#include "market/counter_random.h"
#include "market/history.h"
#include "market/market_engine.h"
#include "market/market_json.h"
#include "market/price_model.h"
#include "routes/asset_params.h"
#include "routes/routes.h"

namespace vask::routes {

namespace mk = vask::market;
using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

namespace {

// Percent change of the asset over a period label such as "7D", rounded to two decimals.
double periodPercent(AppContext& app, const mk::Asset& a, const char* label, std::int64_t at) {
  return mk::roundTo(mk::periodChange(app.market, a, *mk::parsePeriod(label), at).changePercent, 2);
}

// Annualised standard deviation of daily log returns, in percent.
json volatility(const std::vector<mk::Bar>& bars, std::size_t sessions, double perYear) {
  // Fewer than three bars cannot give two returns, so the figure is null.
  if (bars.size() < 3) return nullptr;
  // Keeps the last sessions + 1 bars, which yield up to `sessions` returns. For example, with 300
  // bars and sessions 21, first = 278, and returns run over bars 279 to 299 (21 returns).
  const std::size_t first = bars.size() > sessions + 1 ? bars.size() - sessions - 1 : 0;
  std::vector<double> r;
  // A pair with a non-positive close is skipped, so a log of zero or of a negative ratio is never
  // taken.
  for (std::size_t i = first + 1; i < bars.size(); ++i)
    if (bars[i - 1].close > 0 && bars[i].close > 0) r.push_back(std::log(bars[i].close / bars[i - 1].close));
  // The sample variance below divides by n − 1, which needs at least two returns.
  if (r.size() < 2) return nullptr;
  double mean = 0, var = 0;
  for (double x : r) mean += x;
  mean /= static_cast<double>(r.size());
  for (double x : r) var += (x - mean) * (x - mean);
  // Sample variance is scaled by perYear, then square-rooted and turned into percent. A daily
  // deviation of 0.01 with perYear 252 gives sqrt(0.0001 × 252) ≈ 0.1587, reported as 15.87.
  return mk::roundTo(std::sqrt(var / static_cast<double>(r.size() - 1) * perYear) * 100, 2);
}

// A compact quote row used for each related contract.
json priceRow(const mk::Quote& q) {
  return {{"symbol", q.asset->symbol}, {"name", q.asset->name}, {"price", q.price}, {"change", q.change},
          {"changePercent", mk::roundTo(q.changePercent, 2)}};
}

}  // namespace

void registerAssetMarketDataRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/crypto/{symbol}/market-data", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& a = requireAssetOfType(app, ctx.param("symbol"), mk::AssetType::Crypto);
    const std::int64_t at = app.market.now();
    // All crypto quotes are read at the same instant as the asset's quote, so the ranking compares
    // like with like.
    const auto coins = app.market.quotesWhereAt([](const mk::Asset& x) { return x.assetClass == mk::AssetClass::Crypto; }, at);
    const mk::Quote q = app.market.quoteAt(a, at);
    // The rank is 1 plus each coin with a larger cap, or an equal cap and an alphabetically
    // earlier symbol. The asset itself is never counted, so two coins above it give rank 3.
    int rank = 1;
    for (const auto& c : coins)
      if (c.marketCap > q.marketCap || (c.marketCap == q.marketCap && c.asset->symbol < a.symbol)) ++rank;
    // The five-year range serves as the all-time range.
    const mk::PriceRange ever = mk::priceRange(app.market, a, *mk::parsePeriod("5Y"), at);
    // Fully diluted valuation uses max supply when one is set, else the circulating shares.
    const double supply = a.maxSupply > 0 ? a.maxSupply : a.sharesOutstanding;
    // The all-time high and low widen the five-year range with today's quote, so a fresh high or
    // low shows at once. The dates still come from the range.
    ctx.sendJson(200, {{"symbol", a.symbol},
                       {"name", a.name},
                       {"price", q.price},
                       {"marketCapRank", rank},
                       {"marketCap", std::llround(q.marketCap)},
                       {"fullyDilutedValuation", std::llround(q.price * supply)},
                       {"totalVolume24h", std::llround(q.volume * q.price)},
                       {"circulatingSupply", a.sharesOutstanding},
                       {"totalSupply", a.sharesOutstanding},
                       {"maxSupply", a.maxSupply > 0 ? json(a.maxSupply) : json(nullptr)},
                       {"priceChange24h", q.change},
                       {"priceChangePercent24h", mk::roundTo(q.changePercent, 2)},
                       {"priceChangePercent7d", periodPercent(app, a, "7D", at)},
                       {"priceChangePercent30d", periodPercent(app, a, "30D", at)},
                       {"ath", std::max(ever.high, q.high)},
                       {"athDate", mk::isoDate(ever.highDate)},
                       {"atl", std::min(ever.low, q.low)},
                       {"atlDate", mk::isoDate(ever.lowDate)},
                       {"asOf", mk::isoTimestamp(at)}});
  });

  router.add("GET", "/crypto/{symbol}/orderbook", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& a = requireAssetOfType(app, ctx.param("symbol"), mk::AssetType::Crypto);
    const int limit = ctx.intQuery("limit", 20, 1, 100);
    const std::int64_t at = app.market.now();
    const double price = app.market.quoteAt(a, at).price;
    // Tick is one basis point of the price, but never below one unit of the last price decimal.
    // For example, price 60000 with 2 decimals gives max(6, 0.01) = 6.
    const double tick = std::max(price * 0.0001, std::pow(10.0, -a.priceDecimals));
    // One book per second: sizes shift as time passes, the same second reads the same.
    const std::uint64_t key = mk::hashKey(app.market.seed(), mk::hashText("book:" + a.symbol), static_cast<std::uint64_t>(at / 1000));
    // Lot size scales with the average volume, with a floor of 1e-6 so thin assets still show
    // quantities.
    const double lot = std::max(a.averageVolume / 20000, 1e-6);
    json bids = json::array(), asks = json::array();
    for (int i = 0; i < limit; ++i) {
      // Levels sit 0.5, 1.5, 2.5… ticks from the price on each side, so before rounding the best
      // bid and ask are one tick apart. With tick 6 at 60000, bids run 59997, 59991, and so on.
      const double gap = tick * (0.5 + i);
      auto size = [&](int side) {
        // Each level and side draws from its own index i × 2 + side. The size is lot × (0.2 to
        // 2.2) × (1 + 0.1 i), so deeper levels tend to be larger.
        return mk::roundTo(lot * (0.2 + 2 * mk::uniform01(mk::hashKey(key, static_cast<std::uint64_t>(i * 2 + side)))) * (1 + 0.1 * i), 6);
      };
      bids.push_back({{"price", mk::roundTo(price - gap, a.priceDecimals + 1)}, {"quantity", size(0)}});
      asks.push_back({{"price", mk::roundTo(price + gap, a.priceDecimals + 1)}, {"quantity", size(1)}});
    }
    // The spread is taken from the rounded first levels, so it can differ from the tick by the
    // rounding.
    const double spread = asks[0]["price"].get<double>() - bids[0]["price"].get<double>();
    ctx.sendJson(200, {{"symbol", a.symbol},
                       {"bids", bids},
                       {"asks", asks},
                       {"spread", mk::roundTo(spread, a.priceDecimals + 1)},
                       {"spreadPercent", mk::roundTo(spread / price * 100, 4)},
                       {"timestamp", mk::isoTimestamp(at)}});
  });

  router.add("GET", "/crypto/{symbol}/trades", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& a = requireAssetOfType(app, ctx.param("symbol"), mk::AssetType::Crypto);
    const int limit = ctx.intQuery("limit", 15, 1, 200);
    const std::int64_t at = app.market.now();
    // Trades are generated back only to the open of the most recent session, so early in a session
    // fewer than `limit` may come back.
    const mk::TradingDay day = a.venue->lastSessionOpenedBy(at);
    json trades = json::array();
    // Trades sit on whole seconds, a few seconds apart, newest first; each second has its own draw.
    std::int64_t t = at / 1000 * 1000;
    // Stops at `limit` trades or once t falls before the session open, whichever comes first.
    for (int i = 0; i < limit && t >= day.openMs; ++i) {
      const std::uint64_t h = mk::hashKey(app.market.seed(), mk::hashText("trades:" + a.symbol), static_cast<std::uint64_t>(t / 1000));
      // The id joins the trade's second with three digits of its hash.
      trades.push_back({{"id", std::to_string(t / 1000) + "-" + std::to_string(h % 1000)},
                        {"price", app.market.priceAt(a, t)},
                        {"qty", mk::roundTo(std::max(a.averageVolume / 200000, 1e-4) * (0.05 + 3 * mk::uniform01(mk::hashKey(h, 1))), 6)},
                        {"time", t},
                        {"isBuyerMaker", mk::hashKey(h, 2) % 2 == 0}});
      // The next trade is 1 to 20 seconds earlier, set by this second's hash. A given starting
      // second therefore always walks back through the same trades.
      t -= 1000 * (1 + static_cast<std::int64_t>(mk::hashKey(h, 3) % 20));
    }
    ctx.sendJson(200, {{"symbol", a.symbol}, {"trades", trades}});
  });

  router.add("GET", "/commodities/statistics", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& a = requireAssetOfType(app, ctx.query("symbol").value_or(""), mk::AssetType::Commodity);
    const std::int64_t at = app.market.now();
    const mk::Quote q = app.market.quoteAt(a, at);
    // The one-year range supplies the dates of the 52-week high and low. The values themselves
    // come from the quote.
    const mk::PriceRange year = mk::priceRange(app.market, a, *mk::parsePeriod("1Y"), at);
    const auto bars = mk::periodDailyBars(app.market, a, *mk::parsePeriod("1Y"), at);
    // Running peak of closes. The drawdown is the most negative percent below that peak: a peak of
    // 100 then a close of 80 gives −20.
    double peak = 0, maxDrawdown = 0;
    for (const auto& b : bars) {
      peak = std::max(peak, b.close);
      if (peak > 0) maxDrawdown = std::min(maxDrawdown, (b.close / peak - 1) * 100);
    }
    // Current drawdown compares the price with the greater of the peak and the price, so a price
    // at a new high reads 0.
    json out = {{"symbol", a.symbol},
                {"name", a.name},
                {"category", a.category},
                {"price", q.price},
                {"week52High", q.week52High},
                {"week52HighDate", mk::isoDate(year.highDate)},
                {"week52Low", q.week52Low},
                {"week52LowDate", mk::isoDate(year.lowDate)},
                {"volatility30d", volatility(bars, 21, 252)},
                {"volatility90d", volatility(bars, 63, 252)},
                {"volatility1Y", volatility(bars, 252, 252)},
                {"avgVolume20d", std::llround(q.averageVolume)},
                {"maxDrawdown1Y", mk::roundTo(maxDrawdown, 2)},
                {"currentDrawdown", peak > 0 ? mk::roundTo((q.price / std::max(peak, q.price) - 1) * 100, 2) : 0.0}};
    // Each label's period change, under its own key.
    for (auto [key, label] : {std::pair{"return1M", "1M"}, {"return3M", "3M"}, {"return6M", "6M"}, {"ytdReturn", "YTD"},
                              {"return1Y", "1Y"}, {"return3Y", "3Y"}, {"return5Y", "5Y"}})
      out[key] = periodPercent(app, a, label, at);
    ctx.sendJson(200, out);
  });

  router.add("GET", "/commodities/related", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& a = requireAssetOfType(app, ctx.query("symbol").value_or(""), mk::AssetType::Commodity);
    const std::int64_t at = app.market.now();
    json related = json::array();
    // Related contracts share the asset's class and category, and the asset itself is excluded.
    for (const auto& q : app.market.quotesWhereAt(
             [&a](const mk::Asset& x) { return x.assetClass == mk::AssetClass::Commodity && x.category == a.category && x.symbol != a.symbol; },
             at))
      related.push_back(priceRow(q));
    ctx.sendJson(200, {{"symbol", a.symbol}, {"category", a.category}, {"related", related}});
  });

  // Average and median month-on-month returns over the last `years` complete years.
  router.add("GET", "/commodities/seasonality", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const mk::Asset& a = requireAssetOfType(app, ctx.query("symbol").value_or(""), mk::AssetType::Commodity);
    const int years = ctx.intQuery("years", 5, 1, 20);
    const std::int64_t at = app.market.now();
    // The year is taken in UTC, which fixes which years count as complete.
    const int thisYear = mk::civilFromDays(mk::utcDayOf(at)).year;
    // Bars run from 1 December of the year before the window to 31 December of last year. With
    // years = 5 and current year Y, that is Dec of Y−6 through Dec of Y−1; the extra December is
    // the base for the window's first January.
    const auto bars = app.market.dailyBarsAt(a, mk::daysFromCivil(thisYear - years - 1, 12, 1),
                                             mk::daysFromCivil(thisYear - 1, 12, 31), at);
    // The last close of each month, keyed year * 12 + month - 1.
    std::map<int, double> monthEnd;
    // Whichever bar of a month comes last in the list sets that month's close.
    for (const auto& b : bars) {
      const auto ymd = mk::civilFromDays(b.date);
      monthEnd[ymd.year * 12 + static_cast<int>(ymd.month) - 1] = b.close;
    }
    std::vector<std::vector<double>> byMonth(12);
    // The key index − 1 is always the prior month, even across a year: December of year y is y ×
    // 12 + 11, and January of y + 1 is that plus one.
    for (const auto& [index, close] : monthEnd) {
      const auto before = monthEnd.find(index - 1);
      // Skips months with no prior close or a non-positive one. It also skips the base-year
      // December, which only serves as the base.
      if (before == monthEnd.end() || before->second <= 0 || index / 12 < thisYear - years) continue;
      // index % 12 picks the calendar month slot, 0 for January through 11 for December.
      byMonth[static_cast<std::size_t>(index % 12)].push_back((close / before->second - 1) * 100);
    }
    json months = json::array();
    for (int m = 0; m < 12; ++m) {
      // A sorted copy is needed for the median.
      auto r = byMonth[static_cast<std::size_t>(m)];
      std::sort(r.begin(), r.end());
      double sum = 0;
      int up = 0;
      for (double x : r) sum += x, up += x > 0;
      // Odd counts take the middle value; even counts average the two middle values, so [1, 2, 3,
      // 4] gives 2.5.
      const double median = r.empty() ? 0 : r.size() % 2 ? r[r.size() / 2] : (r[r.size() / 2 - 1] + r[r.size() / 2]) / 2;
      // A month with no returns reports null averages and zero counts. A return of exactly 0
      // counts as negative, since only x > 0 counts as up.
      months.push_back({{"month", m + 1},
                        {"avgReturn", r.empty() ? json(nullptr) : json(mk::roundTo(sum / static_cast<double>(r.size()), 2))},
                        {"medianReturn", r.empty() ? json(nullptr) : json(mk::roundTo(median, 2))},
                        {"positiveCount", up},
                        {"negativeCount", static_cast<int>(r.size()) - up}});
    }
    ctx.sendJson(200, {{"symbol", a.symbol}, {"years", years}, {"monthlyReturns", months}});
  });

  // Entries for the status page, probed with a sample symbol.
  app.status.add("markets", {"Crypto market data", "/crypto/BTC-USD/market-data"});
  app.status.add("markets", {"Commodity statistics", "/commodities/statistics?symbol=GC%3DF"});
}

}  // namespace vask::routes
