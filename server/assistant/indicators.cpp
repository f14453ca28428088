/*
 * Computes price statistics from closes ordered oldest first: a single moving average and a
 * rolling line, RSI handed to the market module, and annualised volatility and return correlation
 * built on one shared log-return helper, plus drawdown and percent change. The functions are
 * independent of each other. Short or degenerate input yields nullopt or an empty vector, except
 * drawdown, which yields 0.
 */
#include "assistant/indicators.h"

#include <algorithm>
#include <cmath>

#include "market/technicals.h"

namespace vask::assistant {

std::optional<double> simpleMovingAverage(const std::vector<double>& closes, std::size_t period) {
  if (period == 0 || closes.size() < period) return std::nullopt;
  double sum = 0;
  // Sums only the trailing window. For example, closes {1,2,3,4} with period 2 give (3+4)/2 = 3.5.
  for (std::size_t i = closes.size() - period; i < closes.size(); ++i) sum += closes[i];
  return sum / static_cast<double>(period);
}

std::vector<double> movingAverageLine(const std::vector<double>& closes, std::size_t period) {
  std::vector<double> out;
  if (period == 0 || closes.size() < period) return out;
  double sum = 0;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    sum += closes[i];
    // Keeps a running sum by dropping the close that leaves the window, so each step costs the
    // same. Closes {1,2,3,4} with period 2 yield 1.5, 2.5, 3.5, which is size - period + 1 values.
    if (i >= period) sum -= closes[i - period];
    if (i + 1 >= period) out.push_back(sum / static_cast<double>(period));
  }
  return out;
}

std::optional<double> relativeStrengthIndex(const std::vector<double>& closes, std::size_t period) {
  // One RSI for the whole product: the market's.
  return market::wilderRsi(closes, period);
}

namespace {
// Skips any pair where either close is not positive, because the log needs a positive ratio. The
// result can therefore be shorter than closes.size() - 1.
std::vector<double> logReturns(const std::vector<double>& closes) {
  std::vector<double> r;
  for (std::size_t i = 1; i < closes.size(); ++i)
    if (closes[i - 1] > 0 && closes[i] > 0) r.push_back(std::log(closes[i] / closes[i - 1]));
  return r;
}
}  // namespace

std::optional<double> annualisedVolatilityPercent(const std::vector<double>& closes, double sessionsPerYear) {
  const auto r = logReturns(closes);
  if (r.size() < 2) return std::nullopt;
  double mean = 0;
  for (double x : r) mean += x;
  mean /= static_cast<double>(r.size());
  double var = 0;
  for (double x : r) var += (x - mean) * (x - mean);
  // Divides by r.size() - 1 for the sample variance, which is why at least two returns are
  // required.
  var /= static_cast<double>(r.size() - 1);
  // Scales the daily variance by the session count before the root. A daily deviation of 0.01 over
  // 252 sessions gives sqrt(0.0001 * 252) * 100 ≈ 15.87.
  return std::sqrt(var * sessionsPerYear) * 100.0;
}

double maxDrawdownPercent(const std::vector<double>& closes) {
  // The peak starts at 0, so leading closes that are not positive leave worst at 0. For 100, 120,
  // 90 the result is (90 - 120) / 120 * 100 = -25.
  double peak = 0, worst = 0;
  for (double c : closes) {
    peak = std::max(peak, c);
    if (peak > 0) worst = std::min(worst, (c - peak) / peak * 100.0);
  }
  return worst;
}

std::optional<double> changePercent(const std::vector<double>& closes) {
  if (closes.empty() || closes.front() == 0) return std::nullopt;
  return (closes.back() - closes.front()) / closes.front() * 100.0;
}

std::optional<double> returnCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n < 3) return std::nullopt;
  // Align on the most recent sessions.
  const std::vector<double> ta(a.end() - static_cast<std::ptrdiff_t>(n), a.end());
  // Keeps the last n closes of each series, so both inputs cover the same number of recent
  // sessions.
  const std::vector<double> tb(b.end() - static_cast<std::ptrdiff_t>(n), b.end());
  const auto ra = logReturns(ta), rb = logReturns(tb);
  const std::size_t m = std::min(ra.size(), rb.size());
  // Uses the shorter return list, because non-positive closes may have removed returns from one
  // side only.
  if (m < 2) return std::nullopt;
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < m; ++i) ma += ra[i], mb += rb[i];
  ma /= static_cast<double>(m);
  mb /= static_cast<double>(m);
  double cov = 0, va = 0, vb = 0;
  for (std::size_t i = 0; i < m; ++i) {
    cov += (ra[i] - ma) * (rb[i] - mb);
    va += (ra[i] - ma) * (ra[i] - ma);
    vb += (rb[i] - mb) * (rb[i] - mb);
  }
  // A flat series has zero variance, and dividing by it would be undefined.
  if (va <= 0 || vb <= 0) return std::nullopt;
  // The clamp keeps rounding from pushing the coefficient just past ±1.
  return std::clamp(cov / std::sqrt(va * vb), -1.0, 1.0);
}

}  // namespace vask::assistant
