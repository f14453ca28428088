// Which assets of the universe the equity index views (heatmaps, breadth,
// sector tables) are made of.
#pragma once

#include "asset.h"

namespace vask::market {

// US-listed common stocks of US companies, small caps (tied to the Russell
// 2000) left out: the S&P 500's members the universe holds.
bool inSp500(const Asset& asset);
// Stocks listed in Madrid: the IBEX 35's members the universe holds.
bool inIbex35(const Asset& asset);

}  // namespace vask::market
