/*
 * Maps each Region to its configuration key, two-letter code and display name through one table,
 * and parses text back to a Region.
 */
#include "region.h"

#include <array>

#include "text.h"

namespace vask::market {
namespace {

struct RegionNames {
  Region region;
  std::string_view key;
  std::string_view code;
  std::string_view name;
};

// Rows must stay in the enum's declaration order, since namesOf indexes this array by the enum's
// underlying value.
constexpr std::array kRegions{
    RegionNames{Region::UnitedStates, "US", "US", "United States"},
    RegionNames{Region::Europe, "EU", "EU", "Europe"},
    RegionNames{Region::Asia, "ASIA", "AS", "Asia"},
    RegionNames{Region::LatinAmerica, "LATAM", "LA", "Latin America"},
    RegionNames{Region::Global, "GLOBAL", "GL", "Global"},
};

const RegionNames& namesOf(Region region) { return kRegions[static_cast<std::size_t>(region)]; }

}  // namespace

std::string_view regionKey(Region region) { return namesOf(region).key; }
std::string_view regionCode(Region region) { return namesOf(region).code; }
std::string_view regionName(Region region) { return namesOf(region).name; }

std::optional<Region> parseRegion(std::string_view text) {
  // Input is trimmed and upper-cased before matching, so " asia " matches the key ASIA and "la"
  // the code LA.
  const std::string upper = toUpperAscii(trimAscii(text));
  for (const auto& r : kRegions) {
    if (upper == r.key || upper == r.code) return r.region;
  }
  return std::nullopt;
}

}  // namespace vask::market
