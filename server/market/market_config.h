// The market configuration clients load at start: markets, default tickers
// per region, the regional stock lists, exchanges, currencies, sources.
#pragma once

#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "region.h"
#include "universe.h"

namespace vask::market {

// The tickers a region shows by default (US, EU, ASIA, LATAM); empty for Global.
std::span<const std::string_view> defaultTickers(Region region);

// Body of the market configuration:
// {markets, defaultTickers: {US, EU, ASIA, LATAM}, regionalStocks: {EU, ASIA,
//  LATAM: [{symbol, name, shortName}]}, exchanges: [{code, name, shortLabel,
//  region, country, timezone}], currencies: [{code, name}],
//  realTimeSources: [{assetType, source, delayStatus}]}.
nlohmann::json marketConfigJson(const Universe& universe);

}  // namespace vask::market
