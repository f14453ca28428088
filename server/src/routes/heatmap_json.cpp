/*
 * Builds heatmap tiles from quotes and the heatmap payload for a set of member assets. heatmapJson
 * looks up each member's quote in the book, sorts by market cap and keeps at most `limit`. While
 * emitting the tiles it sums cap and cap-weighted change per sector to produce the sector rows.
 */
#include "routes/heatmap_json.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "market/civil_time.h"
#include "market/price_model.h"

namespace vask::routes {

namespace mk = vask::market;

// Sector is null for coins and for assets without one, and marketCap and volume are rounded and
// null when not positive. changePctIntraday is the move from the open to four places, so price 102
// against open 100 gives 2.0.
json heatmapTileJson(const mk::Quote& q) {
  const mk::Asset& a = *q.asset;
  const bool coin = a.assetClass == mk::AssetClass::Crypto;
  return {{"symbol", a.symbol},
          {"name", a.name},
          {"sector", coin || a.sector.empty() ? json(nullptr) : json(a.sector)},
          {"marketCap", q.marketCap > 0 ? json(std::llround(q.marketCap)) : json(nullptr)},
          {"price", q.price},
          {"changePct", q.changePercent},
          {"changePctIntraday", q.open > 0 ? json(mk::roundTo(100.0 * (q.price / q.open - 1.0), 4)) : json(nullptr)},
          {"volume", q.volume > 0 ? json(std::llround(q.volume)) : json(nullptr)},
          {"assetType", coin ? "CRYPTO" : "STOCK"}};
}

json heatmapJson(mk::QuoteBook& book, const std::string& market, const std::vector<const mk::Asset*>& members,
                 std::size_t limit) {
  std::vector<const mk::Quote*> quotes;
  for (const mk::Asset* a : members) quotes.push_back(&book.of(*a));
  // Largest first; ties by symbol keep the order stable.
  std::sort(quotes.begin(), quotes.end(), [](const mk::Quote* x, const mk::Quote* y) {
    return x->marketCap != y->marketCap ? x->marketCap > y->marketCap : x->asset->symbol < y->asset->symbol;
  });
  // Truncating after the sort keeps the largest caps, and sector weights are then shares of the
  // kept tiles' total, not of all members.
  if (quotes.size() > limit) quotes.resize(limit);

  json tiles = json::array();
  struct SectorSum {
    double cap = 0, weightedChange = 0;
  };
  std::map<std::string, SectorSum> sectors;
  double totalCap = 0;
  for (const mk::Quote* q : quotes) {
    tiles.push_back(heatmapTileJson(*q));
    totalCap += q->marketCap;
    // Tiles without a sector still add to totalCap, so sector weights can sum to less than 100.
    if (q->asset->sector.empty()) continue;
    SectorSum& s = sectors[q->asset->sector];
    s.cap += q->marketCap;
    // Sector change is cap-weighted: caps 300 and 100 with changes 1% and -3% give (300 - 300) /
    // 400 = 0.
    s.weightedChange += q->marketCap * q->changePercent;
  }
  json sectorRows = json::array();
  for (const auto& [name, s] : sectors) {
    sectorRows.push_back({{"sector", name},
                          {"changePct", s.cap > 0 ? mk::roundTo(s.weightedChange / s.cap, 4) : 0.0},
                          {"weight", totalCap > 0 ? mk::roundTo(100.0 * s.cap / totalCap, 2) : 0.0}});
  }
  // unavailable is true only when no tile was produced, for example with limit 0 or no members;
  // the last three fields are fixed values here.
  return {{"asOf", mk::isoTimestamp(book.at())},
          {"market", market},
          {"tiles", tiles},
          {"sectors", sectorRows},
          {"unavailable", tiles.empty()},
          {"marketCapProxy", false},
          {"tileMarketCapSource", "real"},
          {"mcapCoveragePct", 100}};
}

}  // namespace vask::routes
