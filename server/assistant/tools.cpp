/*
 * Runs the tools the planner names against one MarketEngine at one instant, at_, and turns engine
 * results into JSON for the answer writer. run() dispatches by tool name and catches ToolError
 * from argument checks, so a bad symbol or argument becomes a failed outcome carrying its message;
 * other exceptions are not caught there. Prices are rounded to the asset's price decimals, at
 * least two, and percentages to two places. outputPreview shortens an output for display by
 * capping every list and counting what it dropped.
 */
#include "assistant/tools.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "assistant/indicators.h"
#include "market/civil_time.h"
#include "market/earnings.h"
#include "market/filings.h"
#include "market/history.h"
#include "market/insiders.h"
#include "market/macro_calendar.h"
#include "market/technicals.h"
#include "market/news.h"

namespace vask::assistant {

namespace mk = vask::market;

// NaN and infinities become 0, so JSON output never holds them. For example, roundTo(1.23456, 2)
// scales to 123.456, rounds to 123 and returns 1.23.
double roundTo(double value, int decimals) {
  if (!std::isfinite(value)) return 0;
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

namespace {

// A tool argument problem: reported as a failed step, never thrown past run().
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double pct(double v) { return roundTo(v, 2); }
// An asset with priceDecimals 4 keeps four places; one with 0 still keeps two.
double px(const mk::Asset& a, double v) { return roundTo(v, std::max(a.priceDecimals, 2)); }

// A sector name missing from the table gives an empty string, which callers take to mean there is
// no ETF.
std::string sectorEtf(std::string_view sector) {
  static const std::map<std::string_view, std::string_view> kEtf = {
      {"Technology", "XLK"},         {"Financial Services", "XLF"}, {"Healthcare", "XLV"},
      {"Energy", "XLE"},             {"Consumer Cyclical", "XLY"},  {"Consumer Defensive", "XLP"},
      {"Industrials", "XLI"},        {"Basic Materials", "XLB"},    {"Real Estate", "XLRE"},
      {"Communication Services", "XLC"}, {"Utilities", "XLU"}};
  auto it = kEtf.find(sector);
  return it == kEtf.end() ? std::string() : std::string(it->second);
}

// CRYPTO selects crypto assets of any region. EU and ASIA select equities of that region. Any
// other string, US included, selects US equities.
std::function<bool(const mk::Asset&)> marketFilter(const std::string& market) {
  if (market == "CRYPTO") return [](const mk::Asset& a) { return a.assetClass == mk::AssetClass::Crypto; };
  mk::Region region = mk::Region::UnitedStates;
  if (market == "EU") region = mk::Region::Europe;
  if (market == "ASIA") region = mk::Region::Asia;
  return [region](const mk::Asset& a) { return a.assetClass == mk::AssetClass::Equity && a.region == region; };
}

// q.asset must be non-null. Currency, unit, volume, average volume, market cap, sector and
// industry are written only when set or positive, so a missing key means empty or zero.
json quoteJson(const mk::Quote& q) {
  const mk::Asset& a = *q.asset;
  json j = {{"symbol", a.symbol},
            {"name", a.name},
            {"type", std::string(mk::typeName(a.type()))},
            {"assetClass", std::string(mk::className(a.assetClass))},
            {"exchange", a.exchange},
            {"price", px(a, q.price)},
            {"change", px(a, q.change)},
            {"changePercent", pct(q.changePercent)},
            {"open", px(a, q.open)},
            {"high", px(a, q.high)},
            {"low", px(a, q.low)},
            {"previousClose", px(a, q.previousClose)},
            {"week52High", px(a, q.week52High)},
            {"week52Low", px(a, q.week52Low)},
            {"marketState", std::string(mk::marketStateName(q.phase))},
            {"sessionDate", mk::isoDate(q.session.date)},
            {"asOf", mk::isoTimestamp(q.asOfMs)}};
  if (!a.currency.empty()) j["currency"] = a.currency;
  if (!a.quoteUnit.empty()) j["unit"] = a.quoteUnit;
  if (q.volume > 0) j["volume"] = std::llround(q.volume);
  if (q.averageVolume > 0) j["averageVolume"] = std::llround(q.averageVolume);
  if (q.marketCap > 0) j["marketCap"] = std::llround(q.marketCap);
  if (!a.sector.empty()) j["sector"] = a.sector;
  if (!a.industry.empty()) j["industry"] = a.industry;
  // extendedHours appears only when the quote carries an extended-session price.
  if (q.extended) {
    j["extendedHours"] = {{"session", std::string(mk::phaseName(q.extended->phase))},
                          {"price", px(a, q.extended->price)},
                          {"changePercent", pct(q.extended->changePercent)}};
  }
  return j;
}

// Uses the short name when the asset has one, else the full name.
json moverRow(const mk::Quote& q, std::string_view side) {
  const mk::Asset& a = *q.asset;
  json row = {{"symbol", a.symbol}, {"name", a.shortName.empty() ? a.name : a.shortName},
              {"price", px(a, q.price)}, {"changePercent", pct(q.changePercent)}, {"side", side}};
  if (q.volume > 0) row["volume"] = std::llround(q.volume);
  if (!a.sector.empty()) row["sector"] = a.sector;
  return row;
}

json breadthJson(const mk::Breadth& b) {
  return {{"advancers", b.advancers}, {"decliners", b.decliners}, {"unchanged", b.unchanged},
          {"averageChangePercent", pct(b.averageChangePercent)}};
}

// A missing key, or a value that is not a string, gives the fallback.
std::string stringArg(const json& args, const char* key, std::string fallback = {}) {
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A missing key or a non-integer value, float or string included, gives the fallback. Integers are
// clamped into [lo, hi], so a limit of 50 with hi 20 becomes 20.
int intArg(const json& args, const char* key, int fallback, int lo, int hi) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_number_integer()) return fallback;
  return std::clamp(it->get<int>(), lo, hi);
}

// The period a tool call asks about: its label when the market knows it, else its span in days.
mk::Period periodArg(const json& args, int fallbackDays) {
  if (auto p = mk::parsePeriod(stringArg(args, "range")); p) return *p;
  // The days argument is clamped to 1..3660 before it becomes a period.
  return mk::periodOfDays(intArg(args, "days", fallbackDays, 1, 3660));
}

}  // namespace

// dates and closes stay the same length, one entry for the reference plus one per bar, and callers
// index them in parallel.
CloseSeries closeSeries(const mk::MarketEngine& market, const mk::Asset& asset, const mk::Period& period,
                        std::int64_t at) {
  // The reference close first, so the series' change is the period's change.
  const mk::PeriodChange change = mk::periodChange(market, asset, period, at);
  CloseSeries s;
  s.dates.push_back(change.reference.date);
  s.closes.push_back(change.referenceClose);
  for (const auto& b : mk::periodDailyBars(market, asset, period, at)) {
    s.dates.push_back(b.date);
    s.closes.push_back(b.close);
  }
  return s;
}

// An unknown symbol throws ToolError, which run() turns into a failed step with that message.
const mk::Asset& MarketTools::assetArg(const json& args) const {
  const std::string symbol = stringArg(args, "symbol");
  const mk::Asset* a = market_.find(symbol);
  if (!a) throw ToolError("Unknown symbol " + symbol);
  return *a;
}

// ok stays false unless a handler returns normally. The four quote tools share one handler because
// the asset, not the tool name, shapes the quote, and get_chart_data shares the bars handler.
ToolOutcome MarketTools::run(const ToolCall& call) const {
  ToolOutcome out;
  try {
    const std::string& t = call.tool;
    if (t == "get_realtime_quote" || t == "get_crypto_quote" || t == "get_forex_quote" || t == "get_commodity_quote")
      out.output = quote(call.args);
    else if (t == "get_historical_bars" || t == "get_chart_data")
      out.output = historicalBars(call.args);
    else if (t == "get_technical_summary")
      out.output = technicalSummary(call.args);
    else if (t == "get_company_profile")
      out.output = companyProfile(call.args);
    else if (t == "get_stock_movers")
      out.output = movers(call.args);
    else if (t == "get_sector_performance")
      out.output = sectorPerformance(call.args);
    else if (t == "get_market_overview")
      out.output = marketOverview(call.args);
    else if (t == "get_compare_stocks")
      out.output = compare(call.args);
    else if (t == "get_news" || t == "get_news_for_ticker")
      out.output = news(call.args);
    else if (t == "search_sec_filings")
      out.output = filings(call.args);
    else if (t == "get_insider_trades")
      out.output = insiderTrades(call.args);
    else if (t == "get_economic_calendar")
      out.output = economicCalendar(call.args);
    else if (t == "get_fed_calendar")
      out.output = fedCalendar(call.args);
    else if (t == "get_yield_curve")
      out.output = yieldCurve(call.args);
    else
      throw ToolError("Unknown tool " + t);
    out.ok = true;
  } catch (const ToolError& e) {
    out.error = e.what();
  }
  return out;
}

json MarketTools::quote(const json& args) const { return quoteJson(market_.quoteAt(assetArg(args), at_)); }

// Defaults to ninety days when neither range nor days is given. time is the bar's millisecond
// timestamp in seconds, and incomplete bars carry partial: true. The summary appears only when
// there are bars, and it is built from the same period-change and range helpers the technicals
// use.
json MarketTools::historicalBars(const json& args) const {
  const mk::Asset& a = assetArg(args);
  const mk::Period period = periodArg(args, 90);
  const auto bars = mk::periodDailyBars(market_, a, period, at_);
  json rows = json::array();
  for (const auto& b : bars) {
    json row = {{"date", mk::isoDate(b.date)}, {"time", b.timeMs / 1000}, {"open", px(a, b.open)},
                {"high", px(a, b.high)},      {"low", px(a, b.low)},      {"close", px(a, b.close)}};
    if (b.volume > 0) row["volume"] = std::llround(b.volume);
    if (!b.complete) row["partial"] = true;
    rows.push_back(std::move(row));
  }
  json out = {{"symbol", a.symbol}, {"name", a.name}, {"range", period.label}, {"interval", "1d"}, {"bars", rows}};
  if (!bars.empty()) {
    const mk::PeriodChange change = mk::periodChange(market_, a, period, at_);
    const mk::PriceRange range = mk::priceRange(market_, a, period, at_);
    out["summary"] = {{"sessions", bars.size()},
                      {"firstClose", px(a, change.referenceClose)},
                      {"lastClose", px(a, change.price)},
                      {"changePercent", pct(change.changePercent)},
                      {"high", px(a, range.high)},
                      {"low", px(a, range.low)},
                      {"from", mk::isoDate(change.reference.date)},
                      {"to", mk::isoDate(change.last.date)}};
  }
  return out;
}

json MarketTools::technicalSummary(const json& args) const {
  const mk::Asset& a = assetArg(args);
  // A year and a half of sessions covers the 200-session average.
  const CloseSeries s = closeSeries(market_, a, mk::periodOfDays(420), at_);
  const auto& c = s.closes;
  // Fewer than 15 closes, counting the reference close, fail the step.
  if (c.size() < 15) throw ToolError("Not enough price history for " + a.symbol);
  const double last = c.back();
  json out = {{"symbol", a.symbol}, {"price", px(a, last)}, {"sessions", c.size()}};
  // The asset panel's indicators, from the same module at the same instant.
  const mk::TechnicalSummary t = mk::technicalSummary(market_, a, at_);
  // Each average can be absent when history is short, and an absent value leaves its key out.
  const auto sma20 = t.sma20, sma50 = t.sma50, sma200 = t.sma200;
  if (sma20) out["sma20"] = px(a, *sma20);
  if (sma50) out["sma50"] = px(a, *sma50);
  if (sma200) out["sma200"] = px(a, *sma200);
  if (t.rsi) out["rsi14"] = roundTo(*t.rsi, 1);
  // MACD values are rounded to two more decimals than the asset's prices.
  if (t.macd)
    out["macd"] = {{"value", roundTo(t.macd->value, a.priceDecimals + 2)},
                   {"signal", roundTo(t.macd->signal, a.priceDecimals + 2)},
                   {"histogram", roundTo(t.macd->histogram, a.priceDecimals + 2)},
                   {"interpretation", mk::macdInterpretation(*t.macd)}};
  if (t.bands)
    out["bollinger"] = {{"upper", px(a, t.bands->upper)},
                        {"middle", px(a, t.bands->middle)},
                        {"lower", px(a, t.bands->lower)},
                        {"position", mk::bandPosition(*t.bands, t.price)}};
  // Takes up to the last 31 closes, which give up to 30 daily returns; with fewer closes, all of
  // them are used.
  const std::vector<double> last30(c.end() - std::min<std::ptrdiff_t>(31, static_cast<std::ptrdiff_t>(c.size())), c.end());
  // Venues that trade at weekends annualise over 365 days, others over 252.
  if (auto vol = annualisedVolatilityPercent(last30, a.venue && a.venue->tradesWeekends ? 365 : 252))
    out["volatility30d"] = roundTo(*vol, 1);
  // The same period changes every other answer and view reports.
  for (auto [key, label] : {std::pair{"return1m", "1M"}, {"return3m", "3M"}, {"return1y", "1Y"}})
    out[key] = pct(mk::periodChange(market_, a, *mk::parsePeriod(label), at_).changePercent);
  const mk::PriceRange year = mk::priceRange(market_, a, *mk::parsePeriod("1Y"), at_);
  out["week52High"] = px(a, year.high);
  out["week52Low"] = px(a, year.low);
  // Support and resistance are the lowest and highest of the last 20 closes, or of all closes when
  // there are fewer; at least 15 exist by this point.
  const std::size_t window = std::min<std::size_t>(20, c.size());
  out["support20d"] = px(a, *std::min_element(c.end() - static_cast<std::ptrdiff_t>(window), c.end()));
  out["resistance20d"] = px(a, *std::max_element(c.end() - static_cast<std::ptrdiff_t>(window), c.end()));
  // A trend needs the price and a faster and a slower average stacked in one direction. When sma50
  // and sma200 are both known they decide, and sma20 with sma50 decide only when one of those is
  // missing. Anything else stays mixed. For example, price 110, sma50 105 and sma200 100 is an
  // uptrend.
  std::string trend = "mixed";
  if (sma50 && sma200) {
    if (last > *sma50 && *sma50 > *sma200) trend = "uptrend";
    else if (last < *sma50 && *sma50 < *sma200) trend = "downtrend";
  } else if (sma20 && sma50) {
    if (last > *sma20 && *sma20 > *sma50) trend = "uptrend";
    else if (last < *sma20 && *sma20 < *sma50) trend = "downtrend";
  }
  out["trend"] = trend;
  return out;
}

// Fields the asset lacks are left out rather than written empty, and market cap comes from the
// quote at at_.
json MarketTools::companyProfile(const json& args) const {
  const mk::Asset& a = assetArg(args);
  const mk::Quote q = market_.quoteAt(a, at_);
  json out = {{"symbol", a.symbol},
              {"name", a.name},
              {"shortName", a.shortName},
              {"type", std::string(mk::typeName(a.type()))},
              {"assetClass", std::string(mk::className(a.assetClass))},
              {"exchange", a.exchange},
              {"region", std::string(mk::regionName(a.region))}};
  if (!a.country.empty()) out["country"] = a.country;
  if (!a.currency.empty()) out["currency"] = a.currency;
  if (!a.sector.empty()) out["sector"] = a.sector;
  if (!a.industry.empty()) out["industry"] = a.industry;
  if (!a.category.empty()) out["category"] = a.category;
  if (a.sharesOutstanding > 0) out["sharesOutstanding"] = std::llround(a.sharesOutstanding);
  if (q.marketCap > 0) out["marketCap"] = std::llround(q.marketCap);
  if (a.venue) out["venue"] = std::string(a.venue->name);
  return out;
}

// limit is 1 to 20, default 5. For side "active", the whole filtered universe is ranked by volume
// × price. Otherwise topMovers supplies gainers and losers: "gainers" drops the losers, "losers"
// drops the gainers, and any other side keeps both. Breadth and the universe count cover every
// quote the filter kept.
json MarketTools::movers(const json& args) const {
  const std::string market = stringArg(args, "market", "US");
  const std::string side = stringArg(args, "side", "both");
  const int limit = intArg(args, "limit", 5, 1, 20);
  const auto quotes = market_.quotesWhereAt(marketFilter(market), at_);
  json rows = json::array();
  if (side == "active") {
    std::vector<const mk::Quote*> byValue;
    for (const auto& q : quotes) byValue.push_back(&q);
    // Traded value ranks across price levels; ties by symbol keep the order stable.
    std::sort(byValue.begin(), byValue.end(), [](const mk::Quote* x, const mk::Quote* y) {
      const double vx = x->volume * x->price, vy = y->volume * y->price;
      return vx != vy ? vx > vy : x->asset->symbol < y->asset->symbol;
    });
    for (std::size_t i = 0; i < byValue.size() && i < static_cast<std::size_t>(limit); ++i)
      rows.push_back(moverRow(*byValue[i], "active"));
  } else {
    const auto m = mk::topMovers(quotes, static_cast<std::size_t>(limit));
    if (side != "losers")
      for (const auto& q : m.gainers) rows.push_back(moverRow(q, "gainer"));
    if (side != "gainers")
      for (const auto& q : m.losers) rows.push_back(moverRow(q, "loser"));
  }
  return {{"market", market}, {"side", side}, {"movers", rows}, {"breadth", breadthJson(mk::breadthOf(quotes))},
          {"universe", quotes.size()}};
}

// Only US equities are considered. Without a sector, it returns every sector sorted by average
// change, each with its best and worst member. With a sector, optionally narrowed to an industry,
// it lists that sector's members sorted by change.
json MarketTools::sectorPerformance(const json& args) const {
  const std::string sector = stringArg(args, "sector");
  const std::string industry = stringArg(args, "industry");
  const auto quotes = market_.quotesWhereAt(marketFilter("US"), at_);
  const auto breadth = mk::breadthOf(quotes);
  if (sector.empty()) {
    json rows = json::array();
    auto changes = mk::sectorChanges(quotes);
    std::stable_sort(changes.begin(), changes.end(), [](const auto& x, const auto& y) {
      return x.averageChangePercent > y.averageChangePercent;
    });
    for (const auto& s : changes) {
      // One pass over all quotes per sector finds its best and worst member; on ties, the first
      // quote met is kept.
      const mk::Quote* best = nullptr;
      const mk::Quote* worst = nullptr;
      for (const auto& q : quotes) {
        if (q.asset->sector != s.sector) continue;
        if (!best || q.changePercent > best->changePercent) best = &q;
        if (!worst || q.changePercent < worst->changePercent) worst = &q;
      }
      json row = {{"sector", s.sector}, {"changePercent", pct(s.averageChangePercent)}, {"members", s.members}};
      if (best) row["best"] = {{"symbol", best->asset->symbol}, {"changePercent", pct(best->changePercent)}};
      if (worst) row["worst"] = {{"symbol", worst->asset->symbol}, {"changePercent", pct(worst->changePercent)}};
      if (auto etf = sectorEtf(s.sector); !etf.empty()) row["etf"] = etf;
      rows.push_back(std::move(row));
    }
    return {{"market", "US"}, {"rows", rows}, {"marketChangePercent", pct(breadth.averageChangePercent)}};
  }
  std::vector<const mk::Quote*> members;
  for (const auto& q : quotes)
    if (q.asset->sector == sector && (industry.empty() || q.asset->industry == industry)) members.push_back(&q);
  // A sector or industry with no US members fails the step.
  if (members.empty()) throw ToolError("No listed stocks in " + (industry.empty() ? sector : industry));
  std::stable_sort(members.begin(), members.end(),
                   [](const mk::Quote* x, const mk::Quote* y) { return x->changePercent > y->changePercent; });
  json rows = json::array();
  double sum = 0;
  int up = 0;
  for (const auto* q : members) {
    // The side field is erased right after the row is built, so the up or down passed here never
    // reaches the output.
    json row = moverRow(*q, q->changePercent >= 0 ? "up" : "down");
    row.erase("side");
    if (q->marketCap > 0) row["marketCap"] = std::llround(q->marketCap);
    if (!q->asset->industry.empty()) row["industry"] = q->asset->industry;
    rows.push_back(std::move(row));
    sum += q->changePercent;
    // Members with zero change count toward the average but not as advancers.
    up += q->changePercent > 0;
  }
  // members is non-empty here, so the average divides by at least one.
  json out = {{"market", "US"},
              {"sector", sector},
              {"rows", rows},
              {"averageChangePercent", pct(sum / static_cast<double>(members.size()))},
              {"advancers", up},
              {"members", members.size()},
              {"marketChangePercent", pct(breadth.averageChangePercent)}};
  if (!industry.empty()) out["industry"] = industry;
  // The sector ETF's quote is added only when the table names an ETF and the universe lists it.
  if (auto etf = sectorEtf(sector); !etf.empty()) {
    if (const auto* e = market_.find(etf)) {
      const auto q = market_.quoteAt(*e, at_);
      out["etf"] = {{"symbol", e->symbol}, {"price", px(*e, q.price)}, {"changePercent", pct(q.changePercent)}};
    }
  }
  return out;
}

// Any region other than EU or ASIA, unknown strings included, reads the US index list, US equities
// and the US primary venue. Index and cross-asset symbols the universe lacks are skipped, so
// either list can be shorter than five.
json MarketTools::marketOverview(const json& args) const {
  const std::string region = stringArg(args, "region", "US");
  std::vector<std::string> indices = {"^GSPC", "^IXIC", "^DJI", "^RUT", "^VIX"};
  if (region == "EU") indices = {"^STOXX50E", "^GDAXI", "^FCHI", "^FTSE", "^IBEX"};
  if (region == "ASIA") indices = {"^N225", "^HSI", "^KS11", "^TWII", "^AXJO"};
  json rows = json::array();
  for (const auto& symbol : indices) {
    const mk::Asset* a = market_.find(symbol);
    if (!a) continue;
    const auto q = market_.quoteAt(*a, at_);
    rows.push_back({{"symbol", a->symbol}, {"name", a->shortName.empty() ? a->name : a->shortName},
                    {"price", px(*a, q.price)}, {"change", px(*a, q.change)},
                    {"changePercent", pct(q.changePercent)}, {"marketState", std::string(mk::marketStateName(q.phase))}});
  }
  json cross = json::array();
  for (const char* symbol : {"^TNX", "DX-Y.NYB", "GC=F", "CL=F", "BTC-USD"}) {
    const mk::Asset* a = market_.find(symbol);
    if (!a) continue;
    const auto q = market_.quoteAt(*a, at_);
    cross.push_back({{"symbol", a->symbol}, {"name", a->shortName.empty() ? a->name : a->shortName},
                     {"price", px(*a, q.price)}, {"changePercent", pct(q.changePercent)}});
  }
  const mk::Region r = region == "EU" ? mk::Region::Europe : region == "ASIA" ? mk::Region::Asia : mk::Region::UnitedStates;
  const auto status = mk::venueStatus(mk::primaryVenue(r), at_);
  const auto quotes = market_.quotesWhereAt(marketFilter(region), at_);
  json out = {{"region", region},
              {"rows", rows},
              {"crossAsset", cross},
              {"breadth", breadthJson(mk::breadthOf(quotes))},
              {"session",
               {{"venue", std::string(status.venue->name)},
                {"phase", std::string(mk::phaseName(status.phase))},
                {"nextOpen", mk::isoTimestamp(status.nextOpenMs)}}}};
  if (status.holiday) out["session"]["holiday"] = std::string(*status.holiday);
  // Leading and lagging sectors are reported only for the US. On ties, minmax_element gives the
  // first smallest and the last largest.
  if (region == "US") {
    auto changes = mk::sectorChanges(quotes);
    if (!changes.empty()) {
      auto [lo, hi] = std::minmax_element(changes.begin(), changes.end(), [](const auto& x, const auto& y) {
        return x.averageChangePercent < y.averageChangePercent;
      });
      out["leadingSector"] = {{"sector", hi->sector}, {"changePercent", pct(hi->averageChangePercent)}};
      out["laggingSector"] = {{"sector", lo->sector}, {"changePercent", pct(lo->averageChangePercent)}};
    }
  }
  return out;
}

// Every symbol must be known and there must be at least two, or the step fails before any series
// is built.
json MarketTools::compare(const json& args) const {
  const auto it = args.find("symbols");
  if (it == args.end() || !it->is_array() || it->size() < 2) throw ToolError("Comparing needs two or more symbols");
  const mk::Period period = periodArg(args, 90);
  std::vector<const mk::Asset*> assets;
  for (const auto& s : *it) {
    const mk::Asset* a = s.is_string() ? market_.find(s.get<std::string>()) : nullptr;
    if (!a) throw ToolError("Unknown symbol " + (s.is_string() ? s.get<std::string>() : std::string("?")));
    assets.push_back(a);
  }
  // Each series starts at the period's reference close, so volatility, drawdown and the plotted
  // points all share the period's starting point.
  std::vector<CloseSeries> series;
  for (const auto* a : assets) series.push_back(closeSeries(market_, *a, period, at_));

  json rows = json::array();
  json seriesOut = json::object();
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const mk::Asset& a = *assets[i];
    const auto q = market_.quoteAt(a, at_);
    const auto& c = series[i].closes;
    // changePercent is the session's change; periodReturn is the change across the requested
    // period.
    json metrics = {{"price", px(a, q.price)}, {"changePercent", pct(q.changePercent)}};
    metrics["periodReturn"] = pct(mk::periodChange(market_, a, period, at_).changePercent);
    if (auto v = annualisedVolatilityPercent(c, a.venue && a.venue->tradesWeekends ? 365 : 252))
      metrics["volatility"] = roundTo(*v, 1);
    metrics["maxDrawdown"] = pct(maxDrawdownPercent(c));
    if (q.marketCap > 0) metrics["marketCap"] = std::llround(q.marketCap);
    rows.push_back({{"symbol", a.symbol}, {"name", a.shortName.empty() ? a.name : a.shortName},
                    {"type", std::string(mk::typeName(a.type()))}, {"metrics", metrics}});
    json points = json::array();
    for (std::size_t k = 0; k < c.size(); ++k) points.push_back({{"date", mk::isoDate(series[i].dates[k])}, {"close", px(a, c[k])}});
    seriesOut[a.symbol] = std::move(points);
  }

  // Correlation on the dates both assets traded.
  json matrix = json::array();
  for (std::size_t i = 0; i < assets.size(); ++i) {
    json line = json::array();
    for (std::size_t j = 0; j < assets.size(); ++j) {
      if (i == j) {
        line.push_back(1.0);
        continue;
      }
      // The other asset's closes are keyed by date, and only dates both series hold are paired. A
      // weekend-trading crypto asset against a stock is therefore correlated on shared weekdays
      // only. Each ordered pair is computed on its own, and a missing correlation is written as
      // null.
      std::map<mk::CivilDay, double> other;
      for (std::size_t k = 0; k < series[j].dates.size(); ++k) other[series[j].dates[k]] = series[j].closes[k];
      std::vector<double> a, b;
      for (std::size_t k = 0; k < series[i].dates.size(); ++k) {
        if (auto f = other.find(series[i].dates[k]); f != other.end()) {
          a.push_back(series[i].closes[k]);
          b.push_back(f->second);
        }
      }
      const auto corr = returnCorrelation(a, b);
      line.push_back(corr ? json(roundTo(*corr, 2)) : json(nullptr));
    }
    matrix.push_back(std::move(line));
  }
  json symbols = json::array();
  for (const auto* a : assets) symbols.push_back(a->symbol);
  // days echoes the days argument, clamped, even when the range label chose the period.
  return {{"symbols", symbols}, {"range", period.label}, {"days", intArg(args, "days", 90, 1, 3660)}, {"rows", rows},
          {"correlation", {{"symbols", symbols}, {"matrix", matrix}}}, {"series", seriesOut}};
}

namespace {

// A fixed UTC offset of -300 minutes with the US daylight rule, used to date calendar events by
// their New York day.
constexpr mk::TimeZone kNewYork{"America/New_York", -300, mk::DaylightRule::UnitedStates};

// An absent value becomes JSON null, so the key is still written.
json optionalNumber(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }

}  // namespace

// The headlines about one asset behind its current (or last) session: that date's items, and the results
// reported earlier (after a close, or over a weekend) that this session is the first to trade on.
std::vector<mk::NewsItem> MarketTools::sessionNews(const mk::Asset& a, std::size_t limit) const {
  const mk::CivilDay day = market_.quoteAt(a, at_).session.date;
  std::vector<mk::CivilDay> reportDays;
  // Only reports from the prior week whose reaction date is this session, but which are dated
  // earlier, are pulled in. Results dated Thursday with Friday as the reaction date thus join
  // Friday's session news.
  if (mk::reportsEarnings(a))
    for (const auto& r : mk::earningsBetween(a, day - 7, day))
      if (r.reactionDate == day && r.date != day) reportDays.push_back(r.date);
  std::vector<mk::NewsItem> out;
  // From each day it keeps the items tagged with this asset's symbol, and on report days only the
  // earnings items.
  auto take = [&](mk::CivilDay d, bool resultsOnly) {
    for (auto& n : mk::newsOfDay(market_, d, at_))
      if (std::find(n.symbols.begin(), n.symbols.end(), a.symbol) != n.symbols.end() && (!resultsOnly || n.kind == "earnings"))
        out.push_back(std::move(n));
  };
  take(day, false);
  for (const mk::CivilDay d : reportDays) take(d, true);
  // Items are sorted newest first across both sources, with stable order on ties, then cut to
  // limit.
  std::stable_sort(out.begin(), out.end(), [](const mk::NewsItem& x, const mk::NewsItem& y) { return x.publishedMs > y.publishedMs; });
  if (out.size() > limit) out.resize(limit);
  return out;
}

// Every listed symbol must be known, and each is written in its canonical form. Session mode needs
// exactly one symbol and bypasses newsFeed, so maxDays does not apply there.
json MarketTools::news(const json& args) const {
  mk::NewsQuery q;
  if (auto it = args.find("symbols"); it != args.end() && it->is_array()) {
    for (const auto& s : *it) {
      const mk::Asset* a = s.is_string() ? market_.find(s.get<std::string>()) : nullptr;
      if (!a) throw ToolError("Unknown symbol " + (s.is_string() ? s.get<std::string>() : std::string("?")));
      q.symbols.push_back(a->symbol);
    }
  }
  q.limit = static_cast<std::size_t>(intArg(args, "limit", 8, 1, 30));
  q.maxDays = intArg(args, "days", 30, 1, 60);
  const bool session = args.value("session", false);
  if (session && q.symbols.size() != 1) throw ToolError("The session's news takes exactly one symbol");
  const auto items = session ? sessionNews(*market_.find(q.symbols.front()), q.limit) : mk::newsFeed(market_, q, at_);
  json rows = json::array();
  double total = 0;
  int bullish = 0, bearish = 0;
  for (const auto& n : items) {
    // Neutral is counted at the end as whatever was neither bullish nor bearish.
    const std::string band = mk::sentimentBand(n.sentimentScore);
    bullish += band == "bullish";
    bearish += band == "bearish";
    total += n.sentimentScore;
    rows.push_back({{"id", n.id}, {"headline", n.headline}, {"summary", n.summary}, {"source", n.publisher},
                    {"publishedAt", mk::isoTimestamp(n.publishedMs)}, {"sentiment", band},
                    {"sentimentScore", roundTo(n.sentimentScore, 2)}, {"symbols", n.symbols}, {"kind", n.kind},
                    {"date", mk::isoDate(n.date)}, {"path", "/news/" + n.id}});
  }
  json out = {{"symbols", q.symbols}, {"items", rows}};
  if (session) out["sessionDate"] = mk::isoDate(market_.quoteAt(*market_.find(q.symbols.front()), at_).session.date);
  // An empty list averages to 0 rather than dividing by zero.
  out["sentiment"] = {{"average", rows.empty() ? 0.0 : roundTo(total / static_cast<double>(rows.size()), 2)},
                      {"band", mk::sentimentBand(rows.empty() ? 0.0 : total / static_cast<double>(rows.size()))},
                      {"bullish", bullish},
                      {"bearish", bearish},
                      {"neutral", static_cast<int>(rows.size()) - bullish - bearish}};
  return out;
}

// Looks back 400 days from the UTC date of at_, with limit 1 to 40 and default 10.
json MarketTools::filings(const json& args) const {
  const mk::Asset& a = assetArg(args);
  if (!mk::filesWithSec(a)) throw ToolError(a.symbol + " does not file with the SEC");
  const int limit = intArg(args, "limit", 10, 1, 40);
  std::vector<std::string> skip;
  if (auto it = args.find("skipForms"); it != args.end() && it->is_array())
    for (const auto& f : *it)
      if (f.is_string()) skip.push_back(f.get<std::string>());
  const mk::CivilDay today = mk::utcDayOf(at_);
  auto row = [](const mk::Filing& f) {
    return json{{"form", f.form}, {"description", f.description}, {"filedDate", mk::isoDate(f.filedDate)},
                {"reportDate", f.reportDate ? json(mk::isoDate(*f.reportDate)) : json(nullptr)},
                {"accessionNo", f.accessionNo}, {"filer", f.filer}, {"path", mk::filingIndexPath(f)}};
  };
  json rows = json::array();
  json latest = json::object();
  // The loop goes on over every filing after rows is full, so the latest 10-Q and 10-K are still
  // found. Forms in skip never become rows and do not count toward the limit.
  for (const auto& f : mk::filingsOf(market_, a, today - 400, today, at_)) {
    // The latest periodic reports are named whatever else fills the list.
    if ((f.form == "10-Q" || f.form == "10-K") && !latest.contains(f.form)) latest[f.form] = row(f);
    if (static_cast<int>(rows.size()) >= limit) continue;
    if (std::find(skip.begin(), skip.end(), f.form) != skip.end()) continue;
    rows.push_back(row(f));
  }
  return {{"symbol", a.symbol}, {"name", a.name}, {"cik", mk::companyCik(a)}, {"filings", rows}, {"latest", latest}};
}

// The window is 7 to 365 days, default 90. Only codes P and S are tallied as buys and sells and
// move netValue; other codes are listed but not counted. At most 12 trades are listed, while the
// summary's trade count covers all of them.
json MarketTools::insiderTrades(const json& args) const {
  const mk::Asset& a = assetArg(args);
  if (!mk::filesWithSec(a)) throw ToolError(a.symbol + " has no US insider filings");
  const int days = intArg(args, "days", 90, 7, 365);
  const mk::CivilDay today = mk::utcDayOf(at_);
  const auto trades = mk::insiderTrades(market_, a, today - days, today, at_);
  int buys = 0, sells = 0;
  double net = 0;
  std::map<mk::CivilDay, std::pair<int, int>> perDay;  // buyers, sellers
  json rows = json::array();
  for (const auto& t : trades) {
    if (t.code == 'P') ++buys, net += t.value, perDay[t.date].first++;
    if (t.code == 'S') ++sells, net -= t.value, perDay[t.date].second++;
    if (rows.size() < 12)
      rows.push_back({{"date", mk::isoDate(t.date)}, {"filedDate", mk::isoDate(t.filedDate)}, {"insider", t.insider.name},
                      {"title", t.insider.title}, {"type", std::string(1, t.code)}, {"shares", t.shares},
                      {"price", px(a, t.price)}, {"value", std::llround(t.value)}, {"accessionNo", t.accessionNo}});
  }
  // A day with three or more purchase trades, or three or more sales, is a cluster. Walking the
  // map backwards lists the newest days first, with a buy cluster ahead of a sell cluster on the
  // same day.
  json clusters = json::array();
  for (auto it = perDay.rbegin(); it != perDay.rend(); ++it) {
    if (it->second.first >= 3) clusters.push_back({{"date", mk::isoDate(it->first)}, {"direction", "buy"}, {"insiders", it->second.first}});
    if (it->second.second >= 3) clusters.push_back({{"date", mk::isoDate(it->first)}, {"direction", "sell"}, {"insiders", it->second.second}});
  }
  return {{"symbol", a.symbol}, {"name", a.name}, {"days", days},
          {"summary", {{"trades", trades.size()}, {"buys", buys}, {"sells", sells}, {"netValue", std::llround(net)}}},
          {"clusters", clusters}, {"trades", rows}};
}

// Keeps only high-importance events from daysBack before at_ to daysAhead after it. The calendar
// is rebuilt from the market's seed on each call.
json MarketTools::economicCalendar(const json& args) const {
  const int back = intArg(args, "daysBack", 7, 0, 30);
  const int ahead = intArg(args, "daysAhead", 14, 0, 60);
  const mk::MacroCalendar calendar(market_.seed());
  json rows = json::array();
  for (const auto& e : calendar.events(at_ - back * mk::kMillisPerDay, at_ + ahead * mk::kMillisPerDay, at_)) {
    if (e.importance != "high") continue;
    rows.push_back({{"date", mk::isoDate(mk::localDateOf(kNewYork, e.timeMs))}, {"time", mk::isoTimestamp(e.timeMs)},
                    {"country", e.country}, {"name", e.name}, {"period", e.period}, {"unit", e.unit},
                    {"previous", optionalNumber(e.previous)}, {"forecast", optionalNumber(e.forecast)},
                    {"actual", optionalNumber(e.actual)}, {"released", e.actual.has_value()}});
  }
  return {{"events", rows}, {"asOf", mk::isoTimestamp(at_)}};
}

json MarketTools::fedCalendar(const json&) const {
  const mk::MacroCalendar calendar(market_.seed());
  const mk::CivilDay today = mk::utcDayOf(at_);
  const auto [low, high] = calendar.policyRate("FED", at_);
  json meetings = json::array();
  json next = nullptr, last = nullptr;
  // Meetings run from 120 days back to 200 ahead. In iteration order, the last meeting with a
  // decision becomes lastMeeting and the first one without a decision becomes nextMeeting.
  for (const auto& m : calendar.meetings("FED", today - 120, today + 200, at_)) {
    json row = {{"date", mk::isoDate(m.startDate)}, {"endDate", mk::isoDate(m.endDate)}, {"forecast", m.forecast},
                {"rateLow", m.lowerBound}, {"rateHigh", m.upperBound}};
    if (m.decision) {
      row["decision"] = *m.decision;
      last = row;
    } else if (next.is_null()) {
      next = row;
    }
    meetings.push_back(std::move(row));
  }
  // Only the ECB's lower bound is reported.
  const auto [ecbLow, ecbHigh] = calendar.policyRate("ECB", at_);
  return {{"bank", "Federal Reserve"}, {"rateLow", low}, {"rateHigh", high}, {"nextMeeting", next},
          {"lastMeeting", last}, {"meetings", meetings}, {"ecbDepositRate", ecbLow}};
}

// Changes are in basis points. For example, 3M at 5.20 and 10Y at 4.30 give a spread of -90.0 bp
// and inverted: true.
json MarketTools::yieldCurve(const json&) const {
  json tenors = json::array();
  double short3m = 0, long10y = 0;
  for (auto [label, symbol] : {std::pair{"3M", "^IRX"}, {"5Y", "^FVX"}, {"10Y", "^TNX"}, {"30Y", "^TYX"}}) {
    const mk::Asset* a = market_.find(symbol);
    if (!a) continue;
    const auto q = market_.quoteAt(*a, at_);
    const auto month = mk::periodChange(market_, *a, *mk::parsePeriod("1M"), at_);
    // Yields move in basis points: a hundredth of a percentage point.
    tenors.push_back({{"label", label}, {"symbol", a->symbol}, {"yield", roundTo(q.price, 3)},
                      {"changeBp", roundTo((q.price - q.previousClose) * 100, 1)},
                      {"change1mBp", roundTo((month.price - month.referenceClose) * 100, 1)}});
    if (std::string_view(label) == "3M") short3m = q.price;
    if (std::string_view(label) == "10Y") long10y = q.price;
  }
  const double spread = roundTo((long10y - short3m) * 100, 1);
  return {{"tenors", tenors}, {"spread10y3mBp", spread}, {"inverted", spread < 0}, {"asOf", mk::isoTimestamp(at_)}};
}

namespace {

// Lists whose latest entries matter most keep their tail.
bool keepsTail(const std::string& key) { return key == "bars" || key == "candles" || key == "data" || key == "points"; }

// Recursively copies value, keeping at most maxItems per array and adding the rest to dropped.
// Tail-keeping keys keep the last items and others keep the first: 300 bars with maxItems 50 keep
// bars 250 to 299 and add 250 to dropped. Arrays nested in an array inherit their parent's key.
json cut(const json& value, const std::string& key, std::size_t maxItems, std::size_t& dropped) {
  if (value.is_array()) {
    json out = json::array();
    const std::size_t n = value.size();
    const std::size_t keep = std::min(n, maxItems);
    const std::size_t from = keepsTail(key) ? n - keep : 0;
    for (std::size_t i = from; i < from + keep; ++i) out.push_back(cut(value[i], key, maxItems, dropped));
    dropped += n - keep;
    return out;
  }
  if (value.is_object()) {
    json out = json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      // Series inside an object keyed by symbol are lists of points.
      const std::string childKey = it->is_array() && key == "series" ? "points" : it.key();
      out[it.key()] = cut(it.value(), childKey, maxItems, dropped);
    }
    return out;
  }
  return value;
}

}  // namespace

// The dump replaces invalid UTF-8 rather than throwing, and the truncation note sums the drops
// over every list in the output.
std::string outputPreview(const json& output, std::size_t maxItems) {
  std::size_t dropped = 0;
  const json shown = cut(output, "", maxItems, dropped);
  std::string text = shown.dump(2, ' ', false, json::error_handler_t::replace);
  if (dropped > 0) text += "\n... [truncated: " + std::to_string(dropped) + " more items]";
  return text;
}

}  // namespace vask::assistant
