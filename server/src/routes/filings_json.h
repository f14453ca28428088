// Wire form of SEC filings and insider transactions.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "market/filings.h"
#include "market/insiders.h"

namespace vask::routes {

// {form, description, filedDate, reportDate, accessionNo, cik, filer, fileUrl}; fileUrl is the
// filing's index page in this server's archive.
nlohmann::json filingJson(const market::Filing& filing, const std::string& publicUrl);

// {date, filedDate, insider, title, type, price, shares, value, sharesOwnedAfter, accessionNo}.
nlohmann::json insiderTradeJson(const market::InsiderTrade& trade);

// The insider summary of a symbol over a window: {symbol, windowDays, asOf, summary, clusters,
// topTransactions, transactions}. A cluster is a day with three or more insiders trading one way.
nlohmann::json insiderAggregateJson(const std::string& symbol, int windowDays, const std::string& asOf,
                                    const std::vector<market::InsiderTrade>& trades);

}  // namespace vask::routes
