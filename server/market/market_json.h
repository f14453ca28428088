// JSON shapes of the market records, shared by every endpoint that serves
// them so a quote reads the same wherever it appears.
#pragma once

#include <nlohmann/json.hpp>

#include "asset.h"
#include "market_data.h"

namespace vask::market {

// Identity and reference data: symbol, name, shortName, type, assetClass,
// exchange, exchangeName, currency, region, country, and where they apply
// sector, industry, category, quoteUnit, baseCurrency, quoteCurrency.
nlohmann::json assetJson(const Asset& asset);

// A full quote: the asset's identity plus price, change, changePercent,
// previousClose, open, high/dayHigh, low/dayLow, volume, avgVolume,
// week52High, week52Low, marketCap, marketState, isOpen, timestamp and
// priceContext; forex adds mid, bid, ask, base_currency, quote_currency,
// spreadPips; crypto adds todaysChange, todaysChangePerc, dailyBar,
// prevDailyBar; US stocks in extended hours add preMarket* or postMarket*.
nlohmann::json quoteJson(const Quote& quote);

// The compact snapshot used by lists of stocks: latestTrade.p, dailyBar
// {o, h, l, c, v}, prevDailyBar.c, currency, avgVolume, week52High, week52Low.
nlohmann::json snapshotJson(const Quote& quote);

// {time (epoch seconds), date, open, high, low, close, volume[, vwap]}.
nlohmann::json barJson(const Bar& bar);

}  // namespace vask::market
