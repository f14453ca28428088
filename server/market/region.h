// World regions the market is grouped by.
#pragma once

#include <optional>
#include <string_view>

namespace vask::market {

enum class Region { UnitedStates, Europe, Asia, LatinAmerica, Global };

// "US", "EU", "ASIA", "LATAM", "GLOBAL": the keys of the market configuration.
std::string_view regionKey(Region region);
// "US", "EU", "AS", "LA", "GL": the two-letter codes of the market-hours views.
std::string_view regionCode(Region region);
// "United States", "Europe", "Asia", "Latin America", "Global".
std::string_view regionName(Region region);
// Accepts either form, case-insensitively.
std::optional<Region> parseRegion(std::string_view text);

}  // namespace vask::market
