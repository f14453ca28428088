// Quarterly 13F holdings of a few institutional filers: positions in US
// stocks of the universe, valued at the close of the report date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asset.h"
#include "civil_time.h"

namespace vask::market {

class MarketEngine;

struct Holding13F {
  const Asset* asset = nullptr;
  std::string cusip;
  double shares = 0;
  double valueUsd = 0;  // shares x the close on the report date
};

struct Filing13F {
  std::string cik;  // digits, no leading zeros
  std::string filerName;
  CivilDay reportDate = 0;  // the quarter's end
  CivilDay filedDate = 0;
  std::string accessionNo;
  std::vector<Holding13F> holdings;  // largest value first
};

// CIKs of the filers known here.
std::vector<std::string> institutionalFilers();
// The latest 13F filed by atMs; nullopt for an unknown CIK.
std::optional<Filing13F> latest13F(const MarketEngine& market, const std::string& cik, std::int64_t atMs);

}  // namespace vask::market
