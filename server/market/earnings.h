// When each listed company reports its quarterly results. Dates depend only on
// the company, so the price model (which moves the stock on the reaction
// day), the news and the filings all see the same reports.
#pragma once

#include <string>
#include <vector>

#include "asset.h"
#include "civil_time.h"

namespace vask::market {

struct EarningsReport {
  CivilDay quarterEnd = 0;   // last day of the fiscal quarter
  std::string fiscalPeriod;  // "Q3 2026"
  CivilDay date = 0;         // the report's trading date
  bool beforeOpen = false;   // before the open ("BMO"), else after the close ("AMC")
  CivilDay reactionDate = 0; // the session that first trades on the report
};

// Whether the asset reports results (operating companies; not funds or indices).
bool reportsEarnings(const Asset& asset);
// Reports whose date lies in [from, to], oldest first.
std::vector<EarningsReport> earningsBetween(const Asset& asset, CivilDay from, CivilDay to);

}  // namespace vask::market
