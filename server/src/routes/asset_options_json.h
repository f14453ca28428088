// Wire JSON of options data and 13F holdings. The bundle's sections use the
// snake_case field names options-flow clients read.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "market/institutional.h"
#include "market/options.h"

namespace vask::routes {

// {symbol, underlyingPrice, atmStrike, expiration, expirations, contracts, totalCallVolume, totalPutVolume}.
nlohmann::json optionChainJson(const market::Asset& asset, const market::OptionChain& chain);
// {symbol, underlyingPrice, atmStrike, expiration, expirations, calls, puts, unavailable: false}, rows by strike.
nlohmann::json optionMonitorJson(const market::Asset& asset, const market::OptionChain& chain);
// {symbol, flow, optionsVolume, darkpool, gex, maxPain}, each {available, data, reason}.
nlohmann::json optionBundleJson(const market::MarketEngine& market, const market::Asset& asset, std::int64_t atMs,
                                std::size_t limit);
// {cik, filerName, reportDate, filedDate, accessionNo, filingUrl, holdings: [{issuer, ticker, cusip, valueUsd, shares}]}.
nlohmann::json holdings13FJson(const market::Filing13F& filing, std::size_t limit);

}  // namespace vask::routes
