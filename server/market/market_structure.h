// Price structure read from daily bars: swing highs and lows, breaks of
// structure (BOS) and changes of character (CHoCH), fair value gaps, order
// blocks, liquidity levels, the previous day's and week's ranges, and a bias
// with the sentence that explains it. Pure over the bars it is given;
// marketStructure() feeds it the asset's history at one instant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asset.h"
#include "market_data.h"

namespace vask::market {

class MarketEngine;

struct SwingPoint {
  double price = 0;
  CivilDay date = 0;
  bool major = false;  // a turn over five sessions on each side; minor ones over two
  std::size_t index = 0;
};

struct StructureBreak {
  bool changeOfCharacter = false;  // CHoCH: against the trend so far; BOS: with it
  bool bullish = false;
  double price = 0;  // the swing level the close went through
  CivilDay date = 0;  // the session that closed through it
  std::size_t index = 0;
};

struct FairValueGap {
  bool bullish = false;
  double high = 0;
  double low = 0;
  CivilDay date = 0;  // the middle session of the three
  bool filled = false;
};

struct OrderBlock {
  bool bullish = false;
  double top = 0;
  double bottom = 0;
  CivilDay date = 0;
  bool mitigated = false;
};

struct LiquidityLevel {
  bool buySide = false;  // resting above a swing high (buy stops); else below a swing low
  double level = 0;
  CivilDay date = 0;
  bool swept = false;
};

struct SessionLevels {
  double previousDayHigh = 0, previousDayLow = 0;
  double previousWeekHigh = 0, previousWeekLow = 0;
};

struct MarketStructure {
  std::string bias = "neutral";  // bullish, bearish, neutral
  std::string biasReason;
  double currentPrice = 0;
  std::size_t candles = 0;
  std::vector<SwingPoint> swingHighs, swingLows;
  std::vector<StructureBreak> breaks;
  std::vector<FairValueGap> gaps;
  std::vector<OrderBlock> orderBlocks;
  std::vector<LiquidityLevel> liquidity;
  SessionLevels levels;
};

// Fewer daily bars than this give only the "Insufficient price history" reason.
inline constexpr std::size_t kStructureMinimumCandles = 30;

// `bars` oldest first, the last one possibly still forming; `price` the live
// price; `today` the venue-local date of the instant (for the previous week).
MarketStructure analyseStructure(const std::vector<Bar>& bars, double price, CivilDay today);
// The last ~120 sessions of the asset at `atMs`.
MarketStructure marketStructure(const MarketEngine& market, const Asset& asset, std::int64_t atMs);

}  // namespace vask::market
