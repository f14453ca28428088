/*
 * Assembles the dashboard and market-overview JSON from one `QuoteBook`, so every section reflects
 * the same `book.at()` instant. Fixed symbol lists choose each widget's quotes, and lookups
 * through `book.find` skip symbols the book lacks, so a widget can hold fewer entries than its
 * list. `marketOverviewJson` starts from `dashboardPricesJson`, then adds market status, breadth
 * and sector sections computed over S&P 500 members, plus treasury yields.
 */
#include "routes/dashboard_json.h"

#include <array>
#include <utility>

#include "market/daily_series.h"
#include "market/index_members.h"
#include "market/market_config.h"
#include "market/market_engine.h"
#include "market/market_json.h"
#include "market/movers.h"
#include "market/price_model.h"
#include "routes/movers_json.h"

namespace vask::routes {

namespace mk = vask::market;

namespace {

using Keyed = std::pair<std::string_view, std::string_view>;  // key shown to the client, canonical symbol

// The index funds of the index cards.
constexpr std::array<std::string_view, 4> kIndexFunds{"SPY", "QQQ", "DIA", "IWM"};
// The other cards of "Indices & VIX", under the short keys the client looks for.
constexpr std::array<Keyed, 7> kGlobalIndices{Keyed{"VIXY", "VIXY"}, {"TNX", "^TNX"}, {"DXY", "DX-Y.NYB"},
                                              {"EFA", "EFA"},        {"EWG", "EWG"},   {"EWJ", "EWJ"},
                                              {"FXI", "FXI"}};
// The global indices of the ticker tape and the VIX gauge.
constexpr std::array<std::string_view, 6> kGlobalMarketIndices{"^VIX", "^VIX3M", "DX-Y.NYB", "^TNX", "^FTSE", "^GDAXI"};
// Forex pairs of the forex widget, keyed in the output by the asset's own symbol.
constexpr std::array<std::string_view, 6> kForex{"EURUSD", "GBPUSD", "USDJPY", "USDCHF", "AUDUSD", "USDCAD"};
constexpr std::array<std::string_view, 7> kCommodities{"GC=F", "SI=F", "CL=F", "BZ=F", "NG=F", "HG=F", "PL=F"};
// The "2Y" and "10Y" labels are also what `treasuryYieldsJson` matches to compute the spread, so
// renaming them silently nulls the spread.
constexpr std::array<Keyed, 5> kTreasuryTenors{Keyed{"3M", "^IRX"}, {"2Y", "^US2Y"}, {"5Y", "^FVX"},
                                               {"10Y", "^TNX"}, {"30Y", "^TYX"}};
// Number of movers requested from `topMovers` for the overview.
constexpr std::size_t kOverviewMovers = 10;

// Coins pegged to the dollar hardly move; the crypto widget leaves them out.
bool isStablecoin(const mk::Asset& a) { return a.annualVolatility < 0.01; }

// Keys each snapshot by the quote's canonical asset symbol rather than the string looked up;
// symbols missing from the book are skipped.
json snapshotsOf(mk::QuoteBook& book, const auto& symbols) {
  json out = json::object();
  for (std::string_view s : symbols)
    if (const mk::Quote* q = book.find(s)) out[q->asset->symbol] = mk::snapshotJson(*q);
  return out;
}

// Keys each snapshot by the short client key instead of the symbol. For example, "^TNX" appears
// here as "TNX".
json keyedSnapshots(mk::QuoteBook& book, const auto& keyed) {
  json out = json::object();
  for (const auto& [key, symbol] : keyed)
    if (const mk::Quote* q = book.find(symbol)) out[std::string(key)] = mk::snapshotJson(*q);
  return out;
}

// Returns an array that keeps `kGlobalMarketIndices` order, skipping symbols the book lacks.
json globalMarketIndices(mk::QuoteBook& book) {
  json out = json::array();
  for (std::string_view s : kGlobalMarketIndices) {
    const mk::Quote* q = book.find(s);
    if (!q) continue;
    out.push_back({{"symbol", q->asset->symbol},
                   {"name", q->asset->shortName},
                   {"price", q->price},
                   {"change", q->change},
                   {"changePercent", q->changePercent}});
  }
  return out;
}

// Scans every asset, keeping only crypto in the "liquid" category that is not a stablecoin. It
// uses `book.of`, since each asset is already known.
json cryptoPairs(mk::QuoteBook& book) {
  json out = json::object();
  for (const mk::Asset& a : book.market().assets()) {
    if (a.assetClass != mk::AssetClass::Crypto || a.category != "liquid" || isStablecoin(a)) continue;
    const mk::Quote& q = book.of(a);
    out[a.symbol] = {{"symbol", a.symbol},
                     {"name", a.name},
                     {"price", q.price},
                     {"todaysChange", q.change},
                     {"todaysChangePerc", q.changePercent},
                     {"prevDailyBar", {{"c", q.previousClose}}}};
  }
  return out;
}

// `mid` carries the quote's price, with `bid` and `ask` alongside.
json forexPairs(mk::QuoteBook& book) {
  json out = json::object();
  for (std::string_view s : kForex) {
    const mk::Quote* q = book.find(s);
    if (!q) continue;
    out[q->asset->symbol] = {{"symbol", q->asset->symbol},
                             {"base_currency", q->asset->baseCurrency},
                             {"quote_currency", q->asset->quoteCurrency},
                             {"mid", q->price},
                             {"bid", q->bid},
                             {"ask", q->ask},
                             {"previousClose", q->previousClose},
                             {"change", q->change},
                             {"changePercent", q->changePercent}};
  }
  return out;
}

// `date` is the ISO time of the quote's last trade, not the dashboard time.
json commodityRows(mk::QuoteBook& book) {
  json out = json::array();
  for (std::string_view s : kCommodities) {
    const mk::Quote* q = book.find(s);
    if (!q) continue;
    out.push_back({{"symbol", q->asset->symbol},
                   {"name", q->asset->name},
                   {"price", q->price},
                   {"change", q->change},
                   {"changePercent", q->changePercent},
                   {"currency", q->asset->currency},
                   {"unit", q->asset->quoteUnit},
                   {"date", mk::isoTimestamp(q->lastTradeMs)}});
  }
  return out;
}

std::vector<const mk::Asset*> sp500Members(const mk::MarketEngine& market) { return market.assetsWhere(mk::inSp500); }

// One quote per asset, in the same order as `assets`.
std::vector<mk::Quote> quotesOf(mk::QuoteBook& book, const std::vector<const mk::Asset*>& assets) {
  std::vector<mk::Quote> out;
  out.reserve(assets.size());
  for (const mk::Asset* a : assets) out.push_back(book.of(*a));
  return out;
}

// Movers are drawn from all US-venue equities, not only S&P 500 members.
json usMovers(mk::QuoteBook& book) {
  const auto us = book.market().assetsWhere(
      [](const mk::Asset& a) { return a.assetClass == mk::AssetClass::Equity && a.venue->code == "US"; });
  return moversJson(mk::topMovers(quotesOf(book, us), kOverviewMovers));
}

json sectorPerformance(const std::vector<mk::Quote>& quotes) {
  json out = json::array();
  for (const auto& s : mk::sectorChanges(quotes))
    out.push_back({{"sector", s.sector}, {"avgChange", mk::roundTo(s.averageChangePercent, 4)}, {"members", s.members}});
  return out;
}

// `sectorReturns` is given the same `kHorizons` vector, so `changePercent[i]` is the return over
// `kHorizons[i]`.
json sectorMultiTimeframe(mk::QuoteBook& book, const std::vector<const mk::Asset*>& members) {
  static const std::vector<std::string> kHorizons{"1W", "1M", "3M", "YTD", "1Y"};
  json out = json::array();
  for (const auto& g : mk::sectorReturns(book, members, kHorizons)) {
    json returns = json::object();
    for (std::size_t i = 0; i < kHorizons.size(); ++i) returns[kHorizons[i]] = mk::roundTo(g.changePercent[i], 4);
    out.push_back({{"sector", g.group}, {"returns", returns}, {"members", g.members}});
  }
  return out;
}

}  // namespace

json dashboardPricesJson(mk::QuoteBook& book) {
  return {{"indices", snapshotsOf(book, kIndexFunds)},
          {"globalIndices", keyedSnapshots(book, kGlobalIndices)},
          {"globalMarketIndices", globalMarketIndices(book)},
          {"crypto", cryptoPairs(book)},
          {"forex", forexPairs(book)},
          {"commodities", commodityRows(book)},
          {"movers", usMovers(book)},
          {"tickerStocks", snapshotsOf(book, mk::defaultTickers(mk::Region::UnitedStates))},
          {"timestamp", mk::isoTimestamp(book.at())}};
}

// Breadth and sector performance use the same S&P 500 quote list, taken once from the shared book.
json marketOverviewJson(mk::QuoteBook& book) {
  json out = dashboardPricesJson(book);
  const auto members = sp500Members(book.market());
  const auto quotes = quotesOf(book, members);
  // Status is that of the primary US venue at the book's instant.
  out["marketStatus"] = marketStatusJson(mk::venueStatus(mk::primaryVenue(mk::Region::UnitedStates), book.at()), book.at());
  out["marketBreadth"] = breadthJson(mk::breadthOf(quotes));
  out["sectorPerformance"] = sectorPerformance(quotes);
  out["sectorMultiTimeframe"] = sectorMultiTimeframe(book, members);
  out["treasuryYields"] = treasuryYieldsJson(book);
  // Widgets still to come read these; they stay empty until their data exists.
  for (const char* key : {"news", "earningsCalendar", "economicCalendar", "politicianTrades"}) out[key] = json::array();
  return out;
}

// `rate` is the quoted price of each yield symbol. The 2Y and 10Y values are captured while
// building the list.
json treasuryYieldsJson(mk::QuoteBook& book) {
  json yields = json::array();
  double twoYear = 0, tenYear = 0;
  for (const auto& [maturity, symbol] : kTreasuryTenors) {
    const mk::Quote* q = book.find(symbol);
    if (!q) continue;
    yields.push_back({{"maturity", maturity}, {"symbol", q->asset->symbol}, {"rate", q->price}, {"change", q->change}});
    if (maturity == "2Y") twoYear = q->price;
    if (maturity == "10Y") tenYear = q->price;
  }
  // The spread needs both yields positive; otherwise it is null and `isInverted` is false. For
  // example, 2Y 4.60 and 10Y 4.20 give -0.4 and inverted.
  const bool both = twoYear > 0 && tenYear > 0;
  return {{"yields", yields},
          {"spread2Y10Y", both ? json(mk::roundTo(tenYear - twoYear, 3)) : json(nullptr)},
          {"isInverted", both && tenYear < twoYear}};
}

// `market` and `status` carry the same word. Both NYSE and NASDAQ get one shared label, where
// pre-market and after-hours map to "extended-hours".
json marketStatusJson(const mk::VenueStatus& s, std::int64_t atMs) {
  std::string word = "closed";
  if (s.phase == mk::MarketPhase::Open) word = "open";
  if (s.phase == mk::MarketPhase::PreMarket) word = "pre-market";
  if (s.phase == mk::MarketPhase::AfterHours) word = "after-hours";
  const std::string exchange = s.phase == mk::MarketPhase::Open ? "open" : s.phase == mk::MarketPhase::Closed ? "closed" : "extended-hours";
  return {{"market", word},
          {"status", word},
          {"isOpen", s.phase == mk::MarketPhase::Open},
          {"earlyHours", s.phase == mk::MarketPhase::PreMarket},
          {"afterHours", s.phase == mk::MarketPhase::AfterHours},
          {"exchanges", {{"nyse", exchange}, {"nasdaq", exchange}}},
          {"holiday", s.holiday ? json(std::string(*s.holiday)) : json(nullptr)},
          {"nextOpen", mk::isoTimestamp(s.nextOpenMs)},
          {"nextClose", mk::isoTimestamp(s.nextCloseMs)},
          {"serverTime", mk::isoTimestamp(atMs)}};
}

// Thresholds are strict, so a ratio of exactly 2 is "Bullish". For example, 300 advancers against
// 200 decliners give 1.5, which is "Bullish". With no decliners, the signal is "Strong Bullish" if
// anything advanced and "Neutral" otherwise.
std::string breadthSignal(int advancers, int decliners) {
  if (decliners == 0) return advancers > 0 ? "Strong Bullish" : "Neutral";
  const double ratio = static_cast<double>(advancers) / decliners;
  if (ratio > 2) return "Strong Bullish";
  if (ratio > 1.2) return "Bullish";
  if (ratio > 0.8) return "Neutral";
  if (ratio > 0.5) return "Bearish";
  return "Strong Bearish";
}

// `advanceDeclineRatio` is null when nothing declined, and is otherwise rounded to two places.
json breadthJson(const mk::Breadth& b) {
  return {{"advancers", b.advancers},
          {"decliners", b.decliners},
          {"unchanged", b.unchanged},
          {"total", b.total()},
          {"advanceDeclineRatio",
           b.decliners > 0 ? json(mk::roundTo(static_cast<double>(b.advancers) / b.decliners, 2)) : json(nullptr)},
          {"signal", breadthSignal(b.advancers, b.decliners)},
          {"marketAvgChange", mk::roundTo(b.averageChangePercent, 4)}};
}

}  // namespace vask::routes
