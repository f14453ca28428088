/*
 * Ranks and tallies a batch of quotes by changePercent alone. A quote with exactly zero change
 * counts as unchanged in breadth but never appears among gainers or losers.
 */
#include "movers.h"

#include <algorithm>
#include <map>

namespace vask::market {

Movers topMovers(const std::vector<Quote>& quotes, std::size_t top) {
  Movers m;
  for (const Quote& q : quotes) {
    if (q.changePercent > 0) m.gainers.push_back(q);
    if (q.changePercent < 0) m.losers.push_back(q);
  }
  const auto bySymbol = [](const Quote& a, const Quote& b) { return a.asset->symbol < b.asset->symbol; };
  // Ties on changePercent fall back to ascending symbol, so equal movers list in the same order
  // whatever the input order.
  std::sort(m.gainers.begin(), m.gainers.end(), [&](const Quote& a, const Quote& b) {
    return a.changePercent != b.changePercent ? a.changePercent > b.changePercent : bySymbol(a, b);
  });
  std::sort(m.losers.begin(), m.losers.end(), [&](const Quote& a, const Quote& b) {
    return a.changePercent != b.changePercent ? a.changePercent < b.changePercent : bySymbol(a, b);
  });
  // A top of 0 empties both lists.
  if (m.gainers.size() > top) m.gainers.resize(top);
  if (m.losers.size() > top) m.losers.resize(top);
  return m;
}

Breadth breadthOf(const std::vector<Quote>& quotes) {
  Breadth b;
  double sum = 0;
  for (const Quote& q : quotes) {
    if (q.changePercent > 0) ++b.advancers;
    else if (q.changePercent < 0) ++b.decliners;
    else ++b.unchanged;
    sum += q.changePercent;
  }
  // An empty input leaves the average at 0 instead of dividing by zero.
  if (!quotes.empty()) b.averageChangePercent = sum / static_cast<double>(quotes.size());
  return b;
}

std::vector<SectorChange> sectorChanges(const std::vector<Quote>& quotes) {
  std::map<std::string, SectorChange> bySector;
  for (const Quote& q : quotes) {
    if (q.asset->sector.empty()) continue;
    SectorChange& s = bySector[q.asset->sector];
    s.sector = q.asset->sector;
    s.averageChangePercent += q.changePercent;
    ++s.members;
  }
  std::vector<SectorChange> out;
  for (auto& [name, s] : bySector) {
    // Every map entry was created by a quote that incremented members, so the divisor is at least
    // 1. The std::map keeps sectors in alphabetical order.
    s.averageChangePercent /= s.members;
    out.push_back(s);
  }
  return out;
}

}  // namespace vask::market
