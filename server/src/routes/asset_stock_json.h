// Wire JSON of a stock's company data: fundamentals (key statistics, profile,
// reported periods with their provenance, dividends), earnings, analyst
// ratings, congressional trades and call transcripts.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "market/fundamentals.h"
#include "market/market_engine.h"

namespace vask::routes {

// {symbol, currency, cachedAt, keyStats, company, financials, dividends}: funds and
// indices get price statistics and identity only.
nlohmann::json fundamentalsJson(const market::MarketEngine& market, const market::Asset& asset, std::int64_t atMs);
// {symbol, history: [row], nextEarnings: row or null}, rows carrying version-1 evidence.
nlohmann::json earningsJson(const market::MarketEngine& market, const market::Asset& asset, std::int64_t atMs);
// {symbol, ratings: {totalAnalysts, strongBuy, buy, hold, sell, strongSell}, priceTarget, consensus}.
nlohmann::json ratingsJson(const market::Asset& asset, const market::AnalystView& view);
nlohmann::json politicianTradeJson(const market::PoliticianTrade& trade);
nlohmann::json transcriptJson(const market::Transcript& transcript);

}  // namespace vask::routes
