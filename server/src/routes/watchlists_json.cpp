#include "routes/watchlists_json.h"

#include "market/market_engine.h"

namespace vask::routes {

namespace {
json textOrNull(const std::string& s) { return s.empty() ? json() : json(s); }
}  // namespace

json watchlistItemJson(const db::WatchlistItemRow& item, const market::MarketEngine& market) {
  json j{{"id", item.id},          {"symbol", item.symbol},   {"name", item.symbol},   {"assetType", item.assetType},
         {"currentPrice", nullptr}, {"dayChangePercent", nullptr}, {"currency", nullptr}, {"exchange", nullptr}};
  const market::Asset* asset = market.find(item.symbol);
  if (!asset) return j;
  const auto quote = market.quoteOf(*asset);
  j["name"] = asset->name.empty() ? item.symbol : asset->name;
  j["currentPrice"] = quote.price;
  j["dayChangePercent"] = quote.changePercent;
  j["currency"] = textOrNull(asset->currency.empty() ? asset->quoteCurrency : asset->currency);
  j["exchange"] = textOrNull(asset->exchange);
  return j;
}

json watchlistJson(const db::WatchlistRow& list, const market::MarketEngine& market) {
  json items = json::array();
  for (const auto& item : list.items) items.push_back(watchlistItemJson(item, market));
  return {{"id", list.id}, {"name", list.name}, {"revision", list.revision}, {"items", std::move(items)}};
}

}  // namespace vask::routes
