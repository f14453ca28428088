/*
 * Assembles the macro overview by looking up fixed symbol tables in one QuoteBook: Treasury
 * tenors, currency pairs, commodities, coins, volatility indices and regional indices. A symbol
 * the book cannot find is skipped, or becomes null for volatility, so a list can be shorter than
 * its table. Each price row carries a spark of recent closes from the same book. The 2-year and
 * 10-year yields found along the way give the curve's spread and inversion flag.
 */
#include "routes/macro_dashboard_json.h"

#include <array>

#include "market/civil_time.h"
#include "market/daily_series.h"
#include "market/price_model.h"

namespace vask::routes {

namespace mk = vask::market;

namespace {

// Pairs a book symbol with the label the client shows; table order sets the order of the rows
// sent.
struct Row {
  std::string_view symbol;
  std::string_view label;
};

constexpr std::array<Row, 5> kTenors{Row{"^IRX", "3M"}, {"^US2Y", "2Y"}, {"^FVX", "5Y"}, {"^TNX", "10Y"}, {"^TYX", "30Y"}};
constexpr std::array<Row, 5> kFx{Row{"EURUSD", "EUR/USD"}, {"USDJPY", "USD/JPY"}, {"GBPUSD", "GBP/USD"},
                                 {"USDCNH", "USD/CNH"}, {"USDMXN", "USD/MXN"}};
constexpr std::array<Row, 5> kCommodities{Row{"GC=F", "Gold"}, {"CL=F", "WTI Crude"}, {"BZ=F", "Brent"},
                                          {"NG=F", "Natural Gas"}, {"HG=F", "Copper"}};
constexpr std::array<Row, 3> kCrypto{Row{"BTC-USD", "Bitcoin"}, {"ETH-USD", "Ethereum"}, {"SOL-USD", "Solana"}};
struct Regional {
  std::string_view region, symbol, label;
};
constexpr std::array<Regional, 3> kRegional{Regional{"ES", "^IBEX", "IBEX 35"}, {"AR", "^MERV", "Merval"},
                                            {"EU", "^STOXX50E", "Euro Stoxx 50"}};
// Number of sessions requested from lastCloses for each spark5d array.
constexpr int kSparkSessions = 5;

json spark(mk::QuoteBook& book, const mk::Asset& a) {
  json points = json::array();
  for (double close : mk::lastCloses(book, a, kSparkSessions)) points.push_back(close);
  return points;
}

// `rows` may be any container of Row, and changeKey lets crypto name its change field
// changePct24h. unit is added only when asked for and the asset has one.
json priceRows(mk::QuoteBook& book, const auto& rows, const char* changeKey, bool withUnit) {
  json out = json::array();
  for (const Row& r : rows) {
    const mk::Quote* q = book.find(r.symbol);
    if (!q) continue;
    json row = {{"symbol", q->asset->symbol}, {"label", r.label}, {"price", q->price}, {changeKey, q->changePercent},
                {"spark5d", spark(book, *q->asset)}};
    if (withUnit && !q->asset->quoteUnit.empty()) row["unit"] = q->asset->quoteUnit;
    out.push_back(std::move(row));
  }
  return out;
}

json volatility(mk::QuoteBook& book, std::string_view symbol) {
  const mk::Quote* q = book.find(symbol);
  // A missing index gives null, so vix and move are always present as keys.
  if (!q) return nullptr;
  return {{"symbol", q->asset->symbol}, {"price", q->price}, {"change", q->change}, {"changePct", q->changePercent}};
}

}  // namespace

json macroDashboardJson(mk::QuoteBook& book) {
  json tenors = json::array();
  double twoYear = 0, tenYear = 0;
  for (const Row& r : kTenors) {
    const mk::Quote* q = book.find(r.symbol);
    if (!q) continue;
    tenors.push_back({{"label", r.label}, {"seriesId", q->asset->symbol}, {"yield", q->price}, {"change", q->change}});
    // The spread is tied to the table rows labelled 2Y and 10Y, matched by label rather than by
    // symbol.
    if (r.label == "2Y") twoYear = q->price;
    if (r.label == "10Y") tenYear = q->price;
  }
  // A yield of zero counts as missing, so the spread is null unless both yields are positive; 4.2
  // on the 10Y and 4.5 on the 2Y give -0.3 with inverted true.
  const bool both = twoYear > 0 && tenYear > 0;

  json regional = json::array();
  for (const Regional& r : kRegional) {
    const mk::Quote* q = book.find(r.symbol);
    if (!q) continue;
    // Each regional row carries its own asOf from its last trade, unlike the payload's asOf, which
    // is the book's instant.
    regional.push_back({{"region", r.region},
                        {"symbol", q->asset->symbol},
                        {"label", r.label},
                        {"value", q->price},
                        {"unit", "pts"},
                        {"change", q->change},
                        {"changePct", q->changePercent},
                        {"asOf", mk::isoTimestamp(q->lastTradeMs)}});
  }

  return {{"asOf", mk::isoTimestamp(book.at())},
          {"yieldCurve",
           {{"tenors", tenors},
            {"spread2s10s", both ? json(mk::roundTo(tenYear - twoYear, 3)) : json(nullptr)},
            {"inverted", both && tenYear < twoYear}}},
          {"fx", priceRows(book, kFx, "changePct", false)},
          {"commodities", priceRows(book, kCommodities, "changePct", true)},
          {"vol", {{"vix", volatility(book, "^VIX")}, {"move", volatility(book, "^MOVE")}}},
          {"crypto", priceRows(book, kCrypto, "changePct24h", false)},
          {"regional", regional}};
}

}  // namespace vask::routes
