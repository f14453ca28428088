// Insider transactions (what a Form 4 reports) for the US-listed companies:
// officers and directors buying, selling, receiving awards and handing shares
// back for taxes. Every trade is priced inside its session's range, and now
// and then several insiders trade the same way on one day (a cluster).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "asset.h"
#include "civil_time.h"

namespace vask::market {

class MarketEngine;

struct Insider {
  std::string name;
  std::string title;  // "Chief Executive Officer", "Director", ...
  std::string cik;    // ten digits
  bool officer = false;
};

struct InsiderTrade {
  std::string id;            // unique and stable: accession number and line
  const Asset* asset = nullptr;
  Insider insider;
  CivilDay date = 0;         // the transaction's session date
  CivilDay filedDate = 0;    // the Form 4's filing date (within two business days)
  char code = 'S';           // 'P' purchase, 'S' sale, 'A' award, 'D' shares withheld for taxes
  double shares = 0;
  double price = 0;          // within that session's low..high
  double value = 0;
  double sharesOwnedAfter = 0;
  std::string accessionNo;   // "0001234567-26-000123"
};

// The company's SEC registrant number, ten digits ("0000320193"); empty for assets that do not file.
std::string companyCik(const Asset& asset);
bool filesWithSec(const Asset& asset);

// The officers and directors of a company.
std::vector<Insider> insidersOf(const Asset& asset);

// Trades whose session lies in [from, to] and whose Form 4 was filed by atMs, newest first.
std::vector<InsiderTrade> insiderTrades(const MarketEngine& market, const Asset& asset, CivilDay from, CivilDay to,
                                        std::int64_t atMs);

}  // namespace vask::market
