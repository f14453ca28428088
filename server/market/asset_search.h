// Ranked, case- and accent-insensitive asset search by symbol and name.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "asset.h"
#include "universe.h"

namespace vask::market {

// Ranking, best first: exact symbol; exact alias ("BTC", "EUR/USD", "GOLD");
// symbol without its market suffix ("SAP" for SAP.XETRA); symbol prefix
// (shorter symbols first); alias prefix; every query word starting a word of
// the name; the name with punctuation removed starting with the query. Equal ranks keep the universe's order, which lists the most
// followed assets first. An empty query finds nothing.
std::vector<const Asset*> searchAssets(const Universe& universe, std::string_view query, std::size_t limit,
                                       std::optional<AssetType> type = std::nullopt);

}  // namespace vask::market
