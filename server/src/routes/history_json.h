// Wire form of a symbol's candles over a period.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "market/history.h"

namespace vask::routes {

// {symbol, range, timeframe, referenceClose, price, changePercent, bars: [{time, t, open, high, low,
// close, volume, vwap?, partial?}]}: `time` in epoch seconds, `t` ISO.
nlohmann::json barsJson(const market::Asset& asset, const market::PeriodChange& change, const market::Candles& candles,
                        const std::string& timeframe);

}  // namespace vask::routes
