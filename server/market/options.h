// Listed options on US stocks, priced with Black-Scholes around the quote at
// one instant: the chain of an expiration, the day's flow, dark-pool prints,
// dealer gamma and max pain. Volumes and open interest are stable per seed,
// symbol, contract and day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asset.h"
#include "civil_time.h"

namespace vask::market {

class MarketEngine;

struct OptionContract {
  bool call = true;
  double strike = 0;
  CivilDay expiration = 0;
  double bid = 0, ask = 0, mid = 0;
  double impliedVolatility = 0;
  double delta = 0, gamma = 0;
  long volume = 0;
  long openInterest = 0;
};

struct OptionChain {
  double underlyingPrice = 0;
  double atmStrike = 0;
  std::vector<CivilDay> expirations;  // nearest first
  CivilDay expiration = 0;            // the one listed
  std::vector<OptionContract> contracts;  // calls and puts, from the money outwards
  long totalCallVolume = 0, totalPutVolume = 0;
};

// Standard normal cumulative distribution.
double normalCdf(double x);
// Black-Scholes price of a European option (rate and volatility annual, years > 0).
double blackScholes(bool call, double spot, double strike, double years, double rate, double volatility);

// Whether the asset has listed options here (US stocks and funds).
bool hasOptions(const Asset& asset);
// Weekly expirations for two months, then monthly ones (third Friday) for a year.
std::vector<CivilDay> optionExpirations(CivilDay today);
// The chain of `expiration` (the nearest when nullopt); nullopt for an expiration not listed.
std::optional<OptionChain> optionChain(const MarketEngine& market, const Asset& asset, std::int64_t atMs,
                                       std::optional<CivilDay> expiration);

struct FlowAlert {
  OptionContract contract;
  double premium = 0;
  long size = 0;
  std::string tag;   // sweep, floor, multileg
  std::string rule;  // "RepeatedHits", "FloorTradeLarge", ...
  std::int64_t firedMs = 0;
};
std::vector<FlowAlert> optionFlow(const MarketEngine& market, const Asset& asset, std::int64_t atMs, std::size_t limit);

struct DarkPoolPrint {
  std::int64_t executedMs = 0;
  long size = 0;
  double price = 0;
  std::string venue;
};
std::vector<DarkPoolPrint> darkPoolPrints(const MarketEngine& market, const Asset& asset, std::int64_t atMs,
                                          std::size_t limit);

struct GammaExposure {
  CivilDay date = 0;
  double callGamma = 0, putGamma = 0, callDelta = 0, putDelta = 0;
};
// The last five sessions, oldest first, each at its close (today's at atMs).
std::vector<GammaExposure> gammaExposure(const MarketEngine& market, const Asset& asset, std::int64_t atMs);

struct MaxPain {
  CivilDay expiration = 0;
  double maxPain = 0, nextUpper = 0, nextLower = 0, close = 0;
};
std::vector<MaxPain> maxPain(const MarketEngine& market, const Asset& asset, std::int64_t atMs, std::size_t count);

}  // namespace vask::market
