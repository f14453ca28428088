// The wire form of watchlists and their items, with prices from the simulated market.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/watchlist_repository.h"
#include "market/market_data.h"
#include "util/json.h"

namespace vask::market {
class MarketEngine;
class QuoteBook;
}

namespace vask::routes {

// Quotes for watchlist answers, taken at the start of the market clock's current second and shared
// by every request within it: an account's lists hold thousands of items over a few hundred
// symbols, and each symbol is priced once per second instead of once per item and request.
class WatchlistQuotes {
public:
  explicit WatchlistQuotes(const market::MarketEngine& market);
  ~WatchlistQuotes();
  const market::MarketEngine& market() const { return market_; }
  market::Quote of(const market::Asset& asset);

private:
  const market::MarketEngine& market_;
  std::mutex mutex_;
  std::int64_t second_ = -1;
  std::unique_ptr<market::QuoteBook> book_;
};

// {id, symbol, name, assetType, currentPrice, dayChangePercent, currency, exchange}; a symbol the
// market lacks has its symbol as name and null price, change, currency and exchange.
json watchlistItemJson(const db::WatchlistItemRow& item, WatchlistQuotes& quotes);
// {id, name, revision, items: [item...]}.
json watchlistJson(const db::WatchlistRow& list, WatchlistQuotes& quotes);

}  // namespace vask::routes

namespace vask::routes {

// The GET /watchlists/all body written straight to text: the same JSON as an array of
// watchlistJson, without building 10,000 item objects first (a full account is 100 lists of
// 1,000 items).
std::string watchlistsText(const std::vector<db::WatchlistRow>& lists, WatchlistQuotes& quotes);

}  // namespace vask::routes
