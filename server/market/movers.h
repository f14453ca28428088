// Rankings and tallies over a set of quotes: top gainers and losers, market
// breadth, average change per sector.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "market_data.h"

namespace vask::market {

struct Movers {
  std::vector<Quote> gainers;  // change percent above 0, largest first
  std::vector<Quote> losers;   // change percent below 0, most negative first
};

// Ties are broken by symbol so rankings are stable.
Movers topMovers(const std::vector<Quote>& quotes, std::size_t top);

struct Breadth {
  int advancers = 0;
  int decliners = 0;
  int unchanged = 0;
  double averageChangePercent = 0;
  int total() const { return advancers + decliners + unchanged; }
};

Breadth breadthOf(const std::vector<Quote>& quotes);

struct SectorChange {
  std::string sector;
  double averageChangePercent = 0;
  int members = 0;
};

// Sectors in alphabetical order; quotes without a sector are skipped.
std::vector<SectorChange> sectorChanges(const std::vector<Quote>& quotes);

}  // namespace vask::market
