/*
 * Membership tests by asset class, venue code and country; S&P 500 membership also excludes any
 * asset carrying an "index:RUT" factor loading.
 */
#include "index_members.h"

#include <algorithm>

namespace vask::market {

bool inSp500(const Asset& a) {
  if (a.assetClass != AssetClass::Equity || a.venue == nullptr || a.venue->code != "US") return false;
  if (a.country != "United States") return false;
  return std::none_of(a.factors.begin(), a.factors.end(),
                      [](const FactorLoading& f) { return f.factor == "index:RUT"; });
}

bool inIbex35(const Asset& a) {
  return a.assetClass == AssetClass::Equity && a.venue != nullptr && a.venue->code == "MC";
}

}  // namespace vask::market
