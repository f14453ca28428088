// Wire JSON of the heatmaps: one tile per stock or coin, sized by its real market cap and coloured
// by the day's change, from one QuoteBook.
#pragma once

#include <string>
#include <vector>

#include "market/quote_book.h"
#include "util/json.h"

namespace vask::routes {

// {symbol, name, sector, marketCap, price, changePct, changePctIntraday, volume, assetType}
json heatmapTileJson(const market::Quote& quote);
// {asOf, market, tiles (largest cap first), sectors [{sector, changePct, weight}], unavailable,
// marketCapProxy, tileMarketCapSource "real", mcapCoveragePct}.
json heatmapJson(market::QuoteBook& book, const std::string& market, const std::vector<const market::Asset*>& members,
                 std::size_t limit);

}  // namespace vask::routes
