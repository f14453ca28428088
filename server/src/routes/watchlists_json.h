// The wire form of watchlists and their items, with prices from the simulated market.
#pragma once

#include "db/watchlist_repository.h"
#include "util/json.h"

namespace vask::market {
class MarketEngine;
}

namespace vask::routes {

// {id, symbol, name, assetType, currentPrice, dayChangePercent, currency, exchange}; a symbol the
// market lacks has its symbol as name and null price, change, currency and exchange.
json watchlistItemJson(const db::WatchlistItemRow& item, const market::MarketEngine& market);
// {id, name, revision, items: [item...]}.
json watchlistJson(const db::WatchlistRow& list, const market::MarketEngine& market);

}  // namespace vask::routes
