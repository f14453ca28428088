/*
 * Renders mover rows from quotes. moverRowJson gives the regular-session row. preMarketRowJson
 * reuses that row and, when the quote has a pre-market trade, overwrites its figures and session.
 * moversJson maps the gainers and losers lists into rows.
 */
#include "routes/movers_json.h"

#include <cmath>

namespace vask::routes {

namespace {

// Rounds a positive figure to a whole number and sends null otherwise: 1234.6 gives 1235 and 0
// gives null.
json wholeOrNull(double v) { return v > 0 ? json(std::llround(v)) : json(nullptr); }

}  // namespace

json moverRowJson(const market::Quote& q) {
  const market::Asset& a = *q.asset;
  json row = {{"symbol", a.symbol},
              {"name", a.name},
              {"price", q.price},
              {"change", q.change},
              {"percent_change", q.changePercent},
              {"currency", a.currency.empty() ? json(nullptr) : json(a.currency)},
              {"volume", wholeOrNull(q.volume)},
              {"exchange", a.venue->code},
              {"session", "regular"}};
  // sector is added only when present, unlike currency, which goes out as null.
  if (!a.sector.empty()) row["sector"] = a.sector;
  return row;
}

json preMarketRowJson(const market::Quote& q) {
  json row = moverRowJson(q);
  // Without a pre-market trade, the row stays the regular-session row with session "regular".
  if (q.extended && q.extended->phase == market::MarketPhase::PreMarket) {
    row["price"] = q.extended->price;
    row["change"] = q.extended->change;
    row["percent_change"] = q.extended->changePercent;
    row["session"] = "pre";
    row["volume"] = nullptr;  // pre-market volume is not reported
  }
  return row;
}

json moversJson(const market::Movers& m) {
  json gainers = json::array(), losers = json::array();
  for (const auto& q : m.gainers) gainers.push_back(moverRowJson(q));
  for (const auto& q : m.losers) losers.push_back(moverRowJson(q));
  return {{"gainers", gainers}, {"losers", losers}};
}

}  // namespace vask::routes
