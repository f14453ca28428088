// Wire JSON of the macro overview ("World At A Glance"): the Treasury curve, currencies,
// commodities, volatility, crypto and the regional indices, from one QuoteBook.
#pragma once

#include "market/quote_book.h"
#include "util/json.h"

namespace vask::routes {

// {asOf, yieldCurve {tenors [{label, seriesId, yield, change}], spread2s10s, inverted}, fx, commodities,
// vol {vix, move}, crypto, regional}. Yields, their changes and the spread are in percent and
// percentage points; every spark5d ends at the price shown beside it.
json macroDashboardJson(market::QuoteBook& book);

}  // namespace vask::routes
