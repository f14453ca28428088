// Wire JSON of mover rows: one quote per row, its figures exactly as the quote carries them, so a
// row agrees with the symbol's quote, tile and ticker item.
#pragma once

#include "market/market_data.h"
#include "market/movers.h"
#include "util/json.h"

namespace vask::routes {

// {symbol, name, price, change, percent_change, currency, volume, sector?, exchange}
json moverRowJson(const market::Quote& quote);
// The same row priced at the quote's pre-market trade, with `session` "pre".
json preMarketRowJson(const market::Quote& quote);
// {gainers: [row], losers: [row]}
json moversJson(const market::Movers& movers);

}  // namespace vask::routes
