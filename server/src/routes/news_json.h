// Wire form of the market's news items.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "market/news.h"

namespace vask::routes {

// {id, headline, summary, url, source, source_tier, created_at, sentiment_band, sentiment_score,
// insights, symbols, sectors, kind}; `url` is the item's page on this server.
nlohmann::json newsItemJson(const market::NewsItem& item, const std::string& publicUrl);

// The item's page on this server: "<publicUrl>/news/<id>".
std::string newsUrl(const market::NewsItem& item, const std::string& publicUrl);

}  // namespace vask::routes
