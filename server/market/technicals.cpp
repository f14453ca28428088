/*
 * Computes technical indicators over daily closes, oldest first, and bundles them into one summary
 * of an asset at an instant. indicatorCloses pulls daily bars from the engine and keeps at most
 * the newest 320 closes. technicalSummary feeds that one series to RSI 14, SMA 20/50/200, MACD
 * 12/26/9 and Bollinger 20 x 2. The interpretation helpers turn the results into the words clients
 * read.
 */
#include "technicals.h"

#include <algorithm>
#include <cmath>

#include "market_engine.h"

namespace vask::market {

std::optional<double> simpleAverage(const std::vector<double>& values, std::size_t period) {
  if (period == 0 || values.size() < period) return std::nullopt;
  double sum = 0;
  // Sums only the trailing window, so values of size 5 with period 3 average indices 2 to 4.
  for (std::size_t i = values.size() - period; i < values.size(); ++i) sum += values[i];
  return sum / static_cast<double>(period);
}

std::vector<double> exponentialAverageLine(const std::vector<double>& values, std::size_t period) {
  std::vector<double> out;
  if (period == 0 || values.size() < period) return out;
  double ema = 0;
  for (std::size_t i = 0; i < period; ++i) ema += values[i];
  ema /= static_cast<double>(period);
  out.push_back(ema);
  // For period 12, alpha is 2/13, so each later value moves the average that share of the way
  // toward it.
  const double alpha = 2.0 / (static_cast<double>(period) + 1.0);
  for (std::size_t i = period; i < values.size(); ++i) {
    ema += alpha * (values[i] - ema);
    out.push_back(ema);
  }
  return out;
}

std::optional<double> wilderRsi(const std::vector<double>& closes, std::size_t period) {
  // The seed averages take the first period changes, which need period+1 closes.
  if (period == 0 || closes.size() < period + 1) return std::nullopt;
  const double n = static_cast<double>(period);
  double gain = 0, loss = 0;
  for (std::size_t i = 1; i <= period; ++i) {
    const double d = closes[i] - closes[i - 1];
    gain += std::max(d, 0.0);
    loss += std::max(-d, 0.0);
  }
  gain /= n;
  loss /= n;
  for (std::size_t i = period + 1; i < closes.size(); ++i) {
    const double d = closes[i] - closes[i - 1];
    gain = (gain * (n - 1) + std::max(d, 0.0)) / n;
    loss = (loss * (n - 1) + std::max(-d, 0.0)) / n;
  }
  // With no losses the result is 100, or 50 when gains are zero too; this also avoids dividing by
  // zero.
  if (loss == 0) return gain == 0 ? 50.0 : 100.0;
  return 100.0 - 100.0 / (1.0 + gain / loss);
}

std::optional<Macd> macd(const std::vector<double>& closes, std::size_t fast, std::size_t slow, std::size_t signalPeriod) {
  // The minimum size makes the MACD line at least signalPeriod long: with 26 and 9, 34 closes give
  // a slow line of 9 values.
  if (fast == 0 || slow <= fast || signalPeriod == 0 || closes.size() < slow + signalPeriod - 1) return std::nullopt;
  const auto fastLine = exponentialAverageLine(closes, fast);
  const auto slowLine = exponentialAverageLine(closes, slow);
  // Both lines end on the last close; the slow one starts slow - fast values later.
  std::vector<double> line;
  const std::size_t offset = slow - fast;
  // The offset pairs the two averages at the same close: for 12/26, fastLine index i+14 and
  // slowLine index i both end at close i+25.
  for (std::size_t i = 0; i < slowLine.size(); ++i) line.push_back(fastLine[i + offset] - slowLine[i]);
  const auto signal = exponentialAverageLine(line, signalPeriod);
  if (signal.empty()) return std::nullopt;
  Macd m;
  m.value = line.back();
  m.signal = signal.back();
  m.histogram = m.value - m.signal;
  return m;
}

std::optional<Bollinger> bollinger(const std::vector<double>& closes, std::size_t period, double width) {
  const auto mean = simpleAverage(closes, period);
  if (!mean) return std::nullopt;
  double var = 0;
  for (std::size_t i = closes.size() - period; i < closes.size(); ++i) var += (closes[i] - *mean) * (closes[i] - *mean);
  const double sigma = std::sqrt(var / static_cast<double>(period));
  return Bollinger{*mean + width * sigma, *mean, *mean - width * sigma};
}

namespace {
// 200 sessions for the longest average plus a long run-in, so Wilder's and the
// exponential smoothing no longer depend on where the series starts.
constexpr int kIndicatorSessions = 320;
}  // namespace

std::vector<double> indicatorCloses(const MarketEngine& market, const Asset& asset, std::int64_t atMs) {
  const TradingDay last = asset.venue->lastSessionOpenedBy(atMs);
  // Converts sessions to calendar days: venues trading weekends need about one day each, others
  // seven fifths plus 30 days of margin; with 320 sessions that is 322 or 478 days.
  const int span = asset.venue->tradesWeekends ? kIndicatorSessions + 2 : kIndicatorSessions * 7 / 5 + 30;
  const auto bars = market.dailyBarsAt(asset, last.date - span, last.date, atMs);
  std::vector<double> closes;
  // Keeps only the newest 320 closes; a shorter history is used whole, and each indicator then
  // returns nullopt where it is too short.
  const std::size_t first = bars.size() > static_cast<std::size_t>(kIndicatorSessions)
                                ? bars.size() - static_cast<std::size_t>(kIndicatorSessions)
                                : 0;
  for (std::size_t i = first; i < bars.size(); ++i) closes.push_back(bars[i].close);
  return closes;
}

TechnicalSummary technicalSummary(const MarketEngine& market, const Asset& asset, std::int64_t atMs) {
  TechnicalSummary s;
  s.asset = &asset;
  s.atMs = atMs;
  s.price = market.quoteAt(asset, atMs).price;
  const auto closes = indicatorCloses(market, asset, atMs);
  s.sessions = closes.size();
  s.rsi = wilderRsi(closes, 14);
  s.sma20 = simpleAverage(closes, 20);
  s.sma50 = simpleAverage(closes, 50);
  s.sma200 = simpleAverage(closes, 200);
  s.macd = macd(closes, 12, 26, 9);
  s.bands = bollinger(closes, 20, 2.0);
  return s;
}

std::string rsiInterpretation(double rsi) {
  // The extreme tests come first, so 72 reads overbought rather than bullish.
  if (rsi >= 70) return "overbought";
  if (rsi <= 30) return "oversold";
  if (rsi > 55) return "bullish";
  if (rsi < 45) return "bearish";
  return "neutral";
}

std::string macdInterpretation(const Macd& m) {
  if (m.histogram > 0 && m.value > 0) return "bullish";
  if (m.histogram < 0 && m.value < 0) return "bearish";
  return "neutral";
}

std::string bandPosition(const Bollinger& b, double price) {
  if (price > b.upper) return "above_upper";
  if (price < b.lower) return "below_lower";
  return "within";
}

}  // namespace vask::market
