// The documents a US-listed company files with the SEC: results (8-K), the
// quarterly and annual reports that follow them (10-Q, 10-K), the proxy
// statement, ownership reports of large holders and the insiders' Form 4s.
// Dates follow the company's earnings calendar and its insiders' trades.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asset.h"
#include "civil_time.h"

namespace vask::market {

class MarketEngine;

struct Filing {
  std::string form;          // "10-Q", "10-K", "8-K", "4", "DEF 14A", "SC 13G/A"
  std::string description;   // "Quarterly report for Q3 2026"
  CivilDay filedDate = 0;
  std::optional<CivilDay> reportDate;  // the period or event the filing reports
  std::string accessionNo;   // "0001234567-26-000123"
  std::string cik;           // the company's, ten digits
  std::string filer;         // who filed it: the company, an insider, a fund
};

// Filings dated in [from, to] and filed by atMs, newest first.
std::vector<Filing> filingsOf(const MarketEngine& market, const Asset& asset, CivilDay from, CivilDay to,
                              std::int64_t atMs);

// The path of a filing's index page on the archive the server serves:
// "/Archives/edgar/data/<cik without leading zeros>/<accession without dashes>/<accession>-index.htm".
std::string filingIndexPath(const Filing& filing);

// A filing by its company and accession number (the archive page looks it up).
std::optional<Filing> findFiling(const MarketEngine& market, const Asset& asset, const std::string& accessionNo,
                                 std::int64_t atMs);

}  // namespace vask::market
