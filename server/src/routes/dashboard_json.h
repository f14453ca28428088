// Wire JSON of the dashboard's market overview and price refresh. Every piece reads its quotes
// from one QuoteBook, so a symbol shows the same figures in every field of one answer.
#pragma once

#include "market/quote_book.h"
#include "market/movers.h"
#include "market/venue.h"
#include "util/json.h"

namespace vask::routes {

// The fields the price refresh replaces: indices, globalIndices, globalMarketIndices, crypto,
// forex, commodities, movers, tickerStocks, timestamp.
json dashboardPricesJson(market::QuoteBook& book);
// The price fields plus marketStatus, marketBreadth, sectorPerformance, sectorMultiTimeframe,
// treasuryYields and the lists of widgets still to come (empty).
json marketOverviewJson(market::QuoteBook& book);

// {yields: [{maturity, rate, change}], spread2Y10Y, isInverted}; rates and changes in percent
// and percentage points.
json treasuryYieldsJson(market::QuoteBook& book);
// The US market's state in the words the client reads: {market, status, isOpen, earlyHours,
// afterHours, exchanges: {nyse, nasdaq}, holiday, nextOpen, nextClose, serverTime}.
json marketStatusJson(const market::VenueStatus& status, std::int64_t atMs);
// {advancers, decliners, unchanged, total, advanceDeclineRatio (null without decliners), signal,
// marketAvgChange}.
json breadthJson(const market::Breadth& breadth);
// "Strong Bullish" ... "Strong Bearish" by the advance/decline ratio.
std::string breadthSignal(int advancers, int decliners);

}  // namespace vask::routes
