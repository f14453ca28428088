// Price statistics the analyst quotes: moving averages, RSI, realised
// volatility, drawdown, return correlation. Inputs are closes, oldest first.
#pragma once

#include <optional>
#include <vector>

namespace vask::assistant {

// Mean of the last `period` values; nullopt when there are fewer.
std::optional<double> simpleMovingAverage(const std::vector<double>& closes, std::size_t period);
// The whole SMA line: one value per close from index period-1 on.
std::vector<double> movingAverageLine(const std::vector<double>& closes, std::size_t period);
// Wilder's RSI over `period` changes; nullopt with fewer than period+1 closes. 100 when there was no loss.
std::optional<double> relativeStrengthIndex(const std::vector<double>& closes, std::size_t period = 14);
// Annualised standard deviation of daily log returns, in percent (252 sessions a year).
std::optional<double> annualisedVolatilityPercent(const std::vector<double>& closes, double sessionsPerYear = 252);
// Largest fall from a running peak, in percent (a negative number or 0).
double maxDrawdownPercent(const std::vector<double>& closes);
// Percent change from the first to the last close; nullopt when empty or the first is 0.
std::optional<double> changePercent(const std::vector<double>& closes);
// Pearson correlation of the daily returns of two aligned series; nullopt when too short or flat.
std::optional<double> returnCorrelation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace vask::assistant
