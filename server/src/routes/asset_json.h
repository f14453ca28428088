// Wire JSON of the asset panel's market records: quote maps, session status
// and the technical summary.
#pragma once

#include <nlohmann/json.hpp>

#include "market/market_data.h"
#include "market/market_structure.h"
#include "market/technicals.h"
#include "market/venue.h"

namespace vask::routes {

// quoteJson plus, for currency pairs, base_currency_name and quote_currency_name.
nlohmann::json assetQuoteJson(const market::Quote& quote);
// {market, status, phase, exchange, exchangeName, serverTime, holiday, nextOpen, nextClose}:
// `market` is "open", "extended-hours" or "closed".
nlohmann::json sessionStatusJson(const market::VenueStatus& status, std::int64_t atMs);
// {symbol, type, asOf, price, sessions, rsi, sma, macd, bbands}; a part is absent
// when the history is too short for it.
nlohmann::json technicalSummaryJson(const market::TechnicalSummary& summary);
// {symbol, type, asOf, bias, biasReason, currentPrice, candles, structureBreaks,
// swingHighs, swingLows, fairValueGaps, previousLevels, orderBlocks, liquidityLevels}.
nlohmann::json marketStructureJson(const market::Asset& asset, const market::MarketStructure& structure,
                                   std::int64_t atMs);

}  // namespace vask::routes
