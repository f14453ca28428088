/*
 * Builds a reproducible option market for one asset at one instant, driven only by the engine's
 * seed and its quotes. optionChain lays 31 strikes around the quote and prices each side through
 * price, which uses Black-Scholes with a skewed volatility and derives open interest and volume
 * from hashes of seed, symbol, expiration, strike, side and day. optionFlow, gammaExposure and
 * maxPain all rebuild chains through optionChain. optionFlow and darkPoolPrints draw a fixed
 * number of hashed events across the last session the venue opened, and keep those timed by atMs
 * and the close.
 */
#include "options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "counter_random.h"
#include "market_engine.h"
#include "price_model.h"

namespace vask::market {
namespace {

// Annual rate shared by the option price and the d1 used for the greeks, so the two stay
// consistent.
constexpr double kRate = 0.04;
// The chain spans steps -15..+15 around the at-the-money strike, which is 31 strikes before
// non-positive ones are dropped.
constexpr int kStrikesEachSide = 15;
constexpr const char* kVenues[] = {"FINRA ADF", "FINRA TRF Carteret", "FINRA TRF Chicago"};

// Strike spacing grows with price. A spot of 80 gives a step of 1, so strikes run from 65 to 95.
double strikeStep(double spot) {
  if (spot < 25) return 0.5;
  if (spot < 100) return 1;
  if (spot < 250) return 2.5;
  if (spot < 1000) return 5;
  return 10;
}

double normalPdf(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * std::numbers::pi); }

// The strike is taken in cents, doubled, plus a side bit, so a call and a put at one strike get
// distinct keys. A 102.5 call gives 10250*2+1 = 20501.
std::uint64_t contractKey(const MarketEngine& market, const Asset& a, CivilDay expiration, double strike, bool call) {
  return hashKey(hashKey(market.seed(), hashText("options:" + a.symbol)), static_cast<std::uint64_t>(expiration),
                 static_cast<std::uint64_t>(std::llround(strike * 100)) * 2 + (call ? 1 : 0));
}

OptionContract price(const MarketEngine& market, const Asset& a, double spot, CivilDay today, std::int64_t atMs,
                     CivilDay expiration, double strike, bool call) {
  OptionContract c;
  c.call = call;
  c.strike = strike;
  c.expiration = expiration;
  // Expiry at the 16:00 New York close, about 20:00 UTC.
  const double years = std::max((startOfUtcDay(expiration) + 20 * kMillisPerHour - atMs) / (365.25 * kMillisPerDay), 1.0 / 365 / 24);
  // The time to expiry above is floored at one hour, so a contract at or past its expiry still has
  // a positive sd and a finite price. Moneyness is positive for strikes above spot.
  const double moneyness = std::log(strike / spot);
  // A skew: puts below the money are dearer.
  c.impliedVolatility = std::max(0.05, a.annualVolatility * (1 + 0.8 * moneyness * moneyness - 0.25 * moneyness));
  // With annualVolatility 0.3 and a strike 10% below spot, moneyness is about -0.105. The factor
  // is 1+0.0088+0.026, about 1.035, so implied volatility is about 0.31.
  c.mid = blackScholes(call, spot, strike, years, kRate, c.impliedVolatility);
  // The spread is 3% of mid with a 0.01 floor. A mid of 2.00 gives a spread of 0.06, a bid of 1.97
  // and an ask of 2.03. The bid never goes below 0 and the ask never below 0.01.
  const double spread = std::max(0.01, c.mid * 0.03);
  c.bid = std::max(0.0, roundTo(c.mid - spread / 2, 2));
  c.ask = roundTo(std::max(c.mid + spread / 2, 0.01), 2);
  // Mid is rounded only after bid and ask were taken from the unrounded value.
  c.mid = roundTo(c.mid, 4);
  const double sd = c.impliedVolatility * std::sqrt(years);
  const double d1 = (std::log(spot / strike) + (kRate + 0.5 * c.impliedVolatility * c.impliedVolatility) * years) / sd;
  // Put delta is N(d1)-1, which lies in [-1, 0]. Gamma below has the same formula for both sides.
  c.delta = call ? normalCdf(d1) : normalCdf(d1) - 1;
  c.gamma = normalPdf(d1) / (spot * sd);
  // Interest gathers near the money and in near expirations.
  const std::uint64_t key = contractKey(market, a, expiration, strike, call);
  // Nearness is 1 at the money and decays with |moneyness| measured against sd, with sd floored at
  // 0.02.
  const double nearness = std::exp(-std::abs(moneyness) / std::max(0.02, sd));
  const double scale = std::max(a.averageVolume, 1e5) / 2000;
  // Average volume is floored at 1e5, so scale is at least 50. With averageVolume 1e6, scale is
  // 500, and an at-the-money contract under 40 days with a uniform draw of 0.5 gets 500*1*1.0*1.5
  // = 750. The random factor ignores the day.
  c.openInterest = std::lround(scale * nearness * (0.5 + uniform01(hashKey(key, 1))) * (expiration - today < 40 ? 1.5 : 0.7));
  // Mixing in today makes volume change daily, between 0 and 30% of open interest.
  const std::uint64_t dayKey = hashKey(key, static_cast<std::uint64_t>(today));
  c.volume = std::lround(c.openInterest * 0.3 * uniform01(hashKey(dayKey, 2)));
  return c;
}

}  // namespace

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// Requires years > 0 and volatility > 0, otherwise sd is zero and d1 divides by it.
double blackScholes(bool call, double spot, double strike, double years, double rate, double volatility) {
  const double sd = volatility * std::sqrt(years);
  const double d1 = (std::log(spot / strike) + (rate + 0.5 * volatility * volatility) * years) / sd;
  const double d2 = d1 - sd;
  const double discount = std::exp(-rate * years);
  return call ? spot * normalCdf(d1) - strike * discount * normalCdf(d2)
              : strike * discount * normalCdf(-d2) - spot * normalCdf(-d1);
}

bool hasOptions(const Asset& a) {
  return a.region == Region::UnitedStates && (a.assetClass == AssetClass::Equity || a.assetClass == AssetClass::Etf);
}

// Starts at the first Friday on or after today, then takes eight weekly Fridays. Third Fridays of
// this month and the next twelve are added only when later than the last entry, so the list stays
// ascending without duplicates.
std::vector<CivilDay> optionExpirations(CivilDay today) {
  std::vector<CivilDay> out;
  CivilDay friday = today + static_cast<CivilDay>((Friday - weekdayOf(today) + 7) % 7);
  for (int i = 0; i < 8; ++i) out.push_back(friday + 7 * i);
  const YearMonthDay ymd = civilFromDays(today);
  for (int m = 0; m < 13; ++m) {
    const int month0 = static_cast<int>(ymd.month) - 1 + m;
    // month0 rolls into following years. Starting in November with m = 3 gives month0 13, which is
    // February of the next year.
    const CivilDay third = nthWeekdayOfMonth(ymd.year + month0 / 12, static_cast<unsigned>(month0 % 12 + 1), Friday, 3);
    if (third > out.back()) out.push_back(third);
  }
  return out;
}

// An expiration is valid only if it appears in the list for atMs's New York date, so a past or
// off-cycle date yields nullopt.
std::optional<OptionChain> optionChain(const MarketEngine& market, const Asset& a, std::int64_t atMs,
                                       std::optional<CivilDay> expiration) {
  OptionChain chain;
  const TimeZone newYork{"America/New_York", -300, DaylightRule::UnitedStates};
  const CivilDay today = localDateOf(newYork, atMs);
  chain.expirations = optionExpirations(today);
  chain.expiration = expiration.value_or(chain.expirations.front());
  if (std::find(chain.expirations.begin(), chain.expirations.end(), chain.expiration) == chain.expirations.end())
    return std::nullopt;
  chain.underlyingPrice = market.quoteAt(a, atMs).price;
  const double step = strikeStep(chain.underlyingPrice);
  // The at-the-money strike is the nearest multiple of the step. A spot of 187.3 with step 2.5
  // gives 74.92, which rounds to 75 and so to 187.5.
  chain.atmStrike = roundTo(std::round(chain.underlyingPrice / step) * step, 2);
  for (int i = -kStrikesEachSide; i <= kStrikesEachSide; ++i) {
    const double strike = roundTo(chain.atmStrike + i * step, 2);
    // At low prices the lower steps go non-positive. A spot of 3 with step 0.5 keeps only the
    // strikes 0.5 to 10.5.
    if (strike <= 0) continue;
    for (bool call : {true, false}) {
      OptionContract c = price(market, a, chain.underlyingPrice, today, atMs, chain.expiration, strike, call);
      (call ? chain.totalCallVolume : chain.totalPutVolume) += c.volume;
      chain.contracts.push_back(c);
    }
  }
  const double spot = chain.underlyingPrice;
  // Contracts are sorted nearest the money first, with ties going to the lower strike. Because the
  // sort is stable, a call stays ahead of the put at the same strike. optionFlow's choice among
  // the first 12 contracts depends on this order.
  std::stable_sort(chain.contracts.begin(), chain.contracts.end(), [spot](const OptionContract& x, const OptionContract& y) {
    const double dx = std::abs(x.strike - spot), dy = std::abs(y.strike - spot);
    return dx != dy ? dx < dy : x.strike < y.strike;
  });
  return chain;
}

std::vector<FlowAlert> optionFlow(const MarketEngine& market, const Asset& a, std::int64_t atMs, std::size_t limit) {
  std::vector<FlowAlert> out;
  const TradingDay session = a.venue->lastSessionOpenedBy(atMs);
  const std::int64_t until = std::min(atMs, session.closeMs);
  const auto expirations = optionExpirations(session.date);
  const std::uint64_t key = hashKey(market.seed(), hashText("flow:" + a.symbol), static_cast<std::uint64_t>(session.date));
  static constexpr const char* kRules[] = {"RepeatedHits", "FloorTradeLarge", "OtmEarnings", "SweepsFollowedByFloor"};
  // Each of the 40 candidates has a fixed time and picks for the session. Candidates later than
  // until are skipped but still use up an index, so the list grows through the session and may
  // hold fewer than limit entries.
  for (int i = 0; i < 40 && out.size() < limit; ++i) {
    const std::uint64_t h = hashKey(key, static_cast<std::uint64_t>(i));
    const std::int64_t fired = session.openMs + static_cast<std::int64_t>(uniform01(hashKey(h, 1)) * (session.closeMs - session.openMs));
    if (fired > until) continue;
    // The expiration is one of the nearest four, and the chain is priced at the instant the alert
    // fired.
    const auto chain = optionChain(market, a, fired, expirations[hashKey(h, 2) % 4]);
    if (!chain || chain->contracts.empty()) continue;
    FlowAlert f;
    f.contract = chain->contracts[hashKey(h, 3) % std::min<std::size_t>(12, chain->contracts.size())];
    f.size = 50 + static_cast<long>(hashKey(h, 4) % 2000);
    // Premium is contracts × 100 shares × ask. A size of 300 at an ask of 1.25 gives 37,500.
    f.premium = roundTo(f.size * 100 * std::max(f.contract.ask, 0.01), 2);
    const double u = uniform01(hashKey(h, 5));
    // The tag thresholds give about 60% sweeps, 25% floor trades and 15% multileg.
    f.tag = u < 0.6 ? "sweep" : u < 0.85 ? "floor" : "multileg";
    f.rule = kRules[hashKey(h, 6) % std::size(kRules)];
    f.firedMs = fired;
    out.push_back(f);
  }
  std::sort(out.begin(), out.end(), [](const FlowAlert& x, const FlowAlert& y) { return x.firedMs > y.firedMs; });
  return out;
}

std::vector<DarkPoolPrint> darkPoolPrints(const MarketEngine& market, const Asset& a, std::int64_t atMs, std::size_t limit) {
  std::vector<DarkPoolPrint> out;
  const TradingDay session = a.venue->lastSessionOpenedBy(atMs);
  const std::int64_t until = std::min(atMs, session.closeMs);
  const std::uint64_t key = hashKey(market.seed(), hashText("darkpool:" + a.symbol), static_cast<std::uint64_t>(session.date));
  for (int i = 0; i < 60 && out.size() < limit; ++i) {
    const std::uint64_t h = hashKey(key, static_cast<std::uint64_t>(i));
    DarkPoolPrint p;
    p.executedMs = session.openMs + static_cast<std::int64_t>(uniform01(hashKey(h, 1)) * (session.closeMs - session.openMs));
    if (p.executedMs > until) continue;
    // Printed at the price of the moment, on a round lot.
    p.price = market.priceAt(a, p.executedMs);
    // Sizes are in hundreds, from 1,000 to 500,900 shares.
    p.size = 100 * (10 + static_cast<long>(hashKey(h, 2) % 5000));
    p.venue = kVenues[hashKey(h, 3) % std::size(kVenues)];
    out.push_back(p);
  }
  std::sort(out.begin(), out.end(), [](const DarkPoolPrint& x, const DarkPoolPrint& y) { return x.executedMs > y.executedMs; });
  return out;
}

std::vector<GammaExposure> gammaExposure(const MarketEngine& market, const Asset& a, std::int64_t atMs) {
  std::vector<TradingDay> days;
  TradingDay d = a.venue->lastSessionOpenedBy(atMs);
  // Each earlier session is inserted at the front, so days ends oldest first.
  for (int i = 0; i < 5; ++i, d = a.venue->previousSession(d)) days.insert(days.begin(), d);
  std::vector<GammaExposure> out;
  for (const TradingDay& day : days) {
    // A past session is read 1 ms before its close, so its New York date and quote are that
    // session's.
    const std::int64_t at = std::min(atMs, day.closeMs - 1);
    // The nearest expiration is always listed, so chain is never empty-handed here.
    const auto chain = optionChain(market, a, at, std::nullopt);
    GammaExposure g;
    g.date = day.date;
    const double s = chain->underlyingPrice;
    for (const auto& c : chain->contracts) {
      // Dealers are taken as long calls and short puts: call gamma adds, put gamma subtracts.
      const double gamma = c.gamma * c.openInterest * 100 * s * s * 0.01;
      const double delta = c.delta * c.openInterest * 100;
      if (c.call) g.callGamma += gamma, g.callDelta += delta;
      else g.putGamma -= gamma, g.putDelta += delta;
    }
    g.callGamma = std::round(g.callGamma), g.putGamma = std::round(g.putGamma);
    g.callDelta = std::round(g.callDelta), g.putDelta = std::round(g.putDelta);
    out.push_back(g);
  }
  return out;
}

std::vector<MaxPain> maxPain(const MarketEngine& market, const Asset& a, std::int64_t atMs, std::size_t count) {
  std::vector<MaxPain> out;
  const TimeZone newYork{"America/New_York", -300, DaylightRule::UnitedStates};
  const auto expirations = optionExpirations(localDateOf(newYork, atMs));
  for (std::size_t i = 0; i < expirations.size() && i < count; ++i) {
    const auto chain = optionChain(market, a, atMs, expirations[i]);
    std::vector<double> strikes;
    for (const auto& c : chain->contracts) strikes.push_back(c.strike);
    std::sort(strikes.begin(), strikes.end());
    // Calls and puts share strikes, so duplicates are removed before the scan.
    strikes.erase(std::unique(strikes.begin(), strikes.end()), strikes.end());
    // The settlement price that pays option holders least.
    double best = 0, bestPain = INFINITY;
    // Only listed strikes are tried as settlement prices. A tie keeps the lower strike because the
    // comparison is strict.
    for (double settle : strikes) {
      double pain = 0;
      for (const auto& c : chain->contracts)
        pain += c.openInterest * std::max(0.0, c.call ? settle - c.strike : c.strike - settle);
      if (pain < bestPain) bestPain = pain, best = settle;
    }
    const auto at = std::find(strikes.begin(), strikes.end(), best);
    MaxPain m;
    m.expiration = expirations[i];
    m.maxPain = best;
    // These are the strikes beside max pain. At either edge of the list, max pain itself is used.
    m.nextUpper = at + 1 != strikes.end() ? *(at + 1) : best;
    m.nextLower = at != strikes.begin() ? *(at - 1) : best;
    m.close = chain->underlyingPrice;
    out.push_back(m);
  }
  return out;
}

}  // namespace vask::market
