/*
 * Turns a quote book into a fear-and-greed reading of the crypto market. cryptoSentiment walks the
 * crypto assets that have a positive market cap. It sums their caps and their cap-weighted day and
 * week changes, and it keeps the BTC asset. Those means and Bitcoin's realised volatility then go
 * into fearGreedIndex. fearGreedBand only labels an index it is given.
 */
#include "crypto_sentiment.h"

#include <algorithm>
#include <cmath>

#include "daily_series.h"
#include "history.h"
#include "market_engine.h"
#include "period.h"

namespace vask::market {

namespace {

// The neutral volatility, in annualised percent: at this level the index's volatility term is
// zero, and it is also the fallback reading.
constexpr double kUsualBtcVolatility = 55;

double annualisedVolatility(const std::vector<double>& closes) {
  std::vector<double> returns;
  for (std::size_t i = 1; i < closes.size(); ++i)
    if (closes[i - 1] > 0 && closes[i] > 0) returns.push_back(std::log(closes[i] / closes[i - 1]));
  // Sample variance divides by n-1, so at least two returns are needed; otherwise the reading
  // stays neutral on volatility.
  if (returns.size() < 2) return kUsualBtcVolatility;
  double mean = 0;
  for (double r : returns) mean += r;
  mean /= static_cast<double>(returns.size());
  double var = 0;
  for (double r : returns) var += (r - mean) * (r - mean);
  var /= static_cast<double>(returns.size() - 1);
  // Annualised over 365 days, not trading days. For example, a daily deviation of 0.03 gives
  // sqrt(0.0009 × 365) ≈ 0.573, so 57.3.
  return std::sqrt(var * 365.0) * 100.0;
}

}  // namespace

int fearGreedIndex(double day, double week, double btcVolatility) {
  // For example, a day of +2, a week of +5 and volatility of 65 give 50 + 8 + 7.5 − 5 = 60.5,
  // which rounds to 61.
  const double score = 50 + 4.0 * day + 1.5 * week - 0.5 * (btcVolatility - kUsualBtcVolatility);
  // A NaN score would pass through std::clamp unchanged, so non-finite scores read as neutral.
  if (!std::isfinite(score)) return 50;
  return static_cast<int>(std::lround(std::clamp(score, 0.0, 100.0)));
}

std::string_view fearGreedBand(double index) {
  if (index <= 25) return "Extreme Fear";
  if (index <= 45) return "Fear";
  if (index <= 55) return "Neutral";
  if (index <= 75) return "Greed";
  return "Extreme Greed";
}

CryptoSentiment cryptoSentiment(QuoteBook& book) {
  CryptoSentiment s;
  const Period week = *parsePeriod("1W");
  double btcCap = 0, dayWeighted = 0, weekWeighted = 0;
  const Asset* btc = nullptr;
  for (const Asset& a : book.market().assets()) {
    if (a.assetClass != AssetClass::Crypto) continue;
    const Quote& q = book.of(a);
    if (q.marketCap <= 0) continue;
    s.totalMarketCap += q.marketCap;
    dayWeighted += q.marketCap * q.changePercent;
    weekWeighted += q.marketCap * periodChange(book.market(), a, week, book.at()).changePercent;
    // If more than one asset has BTC as its base, the last one in the universe's order supplies
    // the cap and the closes.
    if (a.baseCurrency == "BTC") {
      btcCap = q.marketCap;
      btc = &a;
    }
  }
  if (s.totalMarketCap > 0) {
    s.btcDominance = 100.0 * btcCap / s.totalMarketCap;
    s.dayChangePercent = dayWeighted / s.totalMarketCap;
    s.weekChangePercent = weekWeighted / s.totalMarketCap;
  }
  // 31 closes give up to 30 daily returns.
  s.btcVolatility = btc ? annualisedVolatility(lastCloses(book, *btc, 31)) : kUsualBtcVolatility;
  s.index = fearGreedIndex(s.dayChangePercent, s.weekChangePercent, s.btcVolatility);
  return s;
}

}  // namespace vask::market
