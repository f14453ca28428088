// A fear-and-greed reading of the crypto market, made from the coins' own
// momentum and Bitcoin's volatility, with Bitcoin's share of the total cap.
#pragma once

#include <string_view>

#include "quote_book.h"

namespace vask::market {

struct CryptoSentiment {
  int index = 50;               // 0 (extreme fear) .. 100 (extreme greed)
  double btcDominance = 0;      // percent of the total cap
  double totalMarketCap = 0;    // US dollars, over every coin of the universe
  double dayChangePercent = 0;  // cap-weighted
  double weekChangePercent = 0; // cap-weighted
  double btcVolatility = 0;     // annualised percent, last 30 daily returns
};

CryptoSentiment cryptoSentiment(QuoteBook& book);

// The index from its inputs: momentum lifts it, volatility above Bitcoin's
// usual level (about 55 % a year) weighs on it; clamped to 0..100.
int fearGreedIndex(double dayChangePercent, double weekChangePercent, double btcVolatilityPercent);
// "Extreme Fear" up to 25, "Fear" up to 45, "Neutral" up to 55, "Greed" up to 75, then "Extreme Greed".
std::string_view fearGreedBand(double index);

}  // namespace vask::market
