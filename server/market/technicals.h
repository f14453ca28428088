// The technical indicators every view of an asset quotes: RSI 14 (Wilder),
// SMA 20/50/200, MACD 12/26/9 and Bollinger bands 20 x 2 sigma. The asset
// panel's summary and the analyst's technical tool both read
// technicalSummary(), so the RSI on screen and the RSI in a chat answer are
// one number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asset.h"

namespace vask::market {

class MarketEngine;

// ---- Pure indicators over closes, oldest first ------------------------------

// Mean of the last `period` values; nullopt when there are fewer.
std::optional<double> simpleAverage(const std::vector<double>& values, std::size_t period);
// Exponential moving average line (alpha = 2 / (period + 1)) seeded with the
// simple average of the first `period` values: one value per input from index
// period-1 on; empty when there are fewer values.
std::vector<double> exponentialAverageLine(const std::vector<double>& values, std::size_t period);
// Wilder's RSI: the first average gain and loss are plain means over `period`
// changes, later ones smoothed as (prev * (period-1) + current) / period.
// nullopt with fewer than period+1 closes; 100 after no loss, 50 when flat.
std::optional<double> wilderRsi(const std::vector<double>& closes, std::size_t period = 14);

struct Macd {
  double value = 0;      // EMA(fast) - EMA(slow)
  double signal = 0;     // EMA(signalPeriod) of the MACD line
  double histogram = 0;  // value - signal
};
// nullopt with fewer than slow + signal - 1 closes.
std::optional<Macd> macd(const std::vector<double>& closes, std::size_t fast = 12, std::size_t slow = 26,
                         std::size_t signalPeriod = 9);

struct Bollinger {
  double upper = 0;
  double middle = 0;  // SMA(period)
  double lower = 0;
};
// Bands at `width` population standard deviations of the last `period` closes.
std::optional<Bollinger> bollinger(const std::vector<double>& closes, std::size_t period = 20, double width = 2.0);

// ---- An asset's summary at one instant ---------------------------------------

struct TechnicalSummary {
  const Asset* asset = nullptr;
  std::int64_t atMs = 0;
  double price = 0;          // the quote's price, also today's close in every indicator
  std::size_t sessions = 0;  // daily closes the indicators read
  std::optional<double> rsi;
  std::optional<double> sma20, sma50, sma200;
  std::optional<Macd> macd;
  std::optional<Bollinger> bands;
};

// Daily closes of the asset's last sessions up to `atMs` (the running session's
// close is the price at `atMs`), enough to settle every indicator above.
std::vector<double> indicatorCloses(const MarketEngine& market, const Asset& asset, std::int64_t atMs);
TechnicalSummary technicalSummary(const MarketEngine& market, const Asset& asset, std::int64_t atMs);

// Words the clients read: "overbought" (>= 70), "oversold" (<= 30), "bullish"
// (> 55), "bearish" (< 45), else "neutral".
std::string rsiInterpretation(double rsi);
// "bullish" when the histogram and the line are above zero, "bearish" when
// both are below, else "neutral".
std::string macdInterpretation(const Macd& m);
// "above_upper", "below_lower" or "within".
std::string bandPosition(const Bollinger& b, double price);

}  // namespace vask::market
