// Short daily series the dashboard draws: the last closes of an asset ending
// at its price, and period returns averaged over groups of stocks. Both read
// the one bar history (history.h), so they agree with the quote and the bars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quote_book.h"

namespace vask::market {

// The closes of the last `sessions` sessions, the running (or last) one last;
// its close is the quote's price at the book's instant.
std::vector<double> lastCloses(QuoteBook& book, const Asset& asset, int sessions);

struct GroupReturns {
  std::string group;
  std::vector<double> changePercent;  // one per period asked, equal-weight mean over the members
  int members = 0;
};

// For each sector of the assets (alphabetical), the mean change of its
// members over each period label ("1W", "1M", "3M", "YTD", "1Y").
std::vector<GroupReturns> sectorReturns(QuoteBook& book, const std::vector<const Asset*>& assets,
                                        const std::vector<std::string>& periodLabels);

}  // namespace vask::market
