/*
 * Turns assets, quotes and bars into the JSON objects clients read. quoteJson starts from
 * assetJson's identity object and layers prices, session state and class-specific fields on top,
 * so every key assetJson writes also appears in a quote. snapshotJson and barJson build smaller,
 * separate objects. Optional text fields are left out rather than written empty, and whole-number
 * amounts pass through amount() so they are written as integers.
 */
#include "market_json.h"

#include <cmath>

#include "civil_time.h"

namespace vask::market {
namespace {

// An empty value leaves the key out entirely, so clients see the field as absent rather than as an
// empty string.
void putIfSet(nlohmann::json& j, const char* key, const std::string& value) {
  if (!value.empty()) j[key] = value;
}

// How the price was observed, in the vocabulary clients use to label it.
nlohmann::json priceContext(const Quote& q) {
  // Forex quotes are labelled as midpoint prices observed from a quote, and every other class as a
  // last trade; both use lastTradeMs as the observation time.
  const bool midpoint = q.asset->assetClass == AssetClass::Forex;
  return {
      {"priceKind", midpoint ? "midpoint" : "lastTrade"},
      {"timestampBasis", "observation"},
      {"observation", {{"kind", midpoint ? "quote" : "trade"}, {"time", isoTimestamp(q.lastTradeMs)}}},
      {"changeReference", "previousClose"},
  };
}

// Counts and amounts that are whole numbers are written without a fraction.
nlohmann::json amount(double value) {
  // The 9.0e15 bound stays below 2^53, where every integer is exact in a double and the cast to
  // int64 cannot overflow. For example, 1250000.0 becomes the integer 1250000, while 1250000.5 and
  // 1e16 stay doubles. NaN and infinity fail the comparison and also stay doubles.
  if (std::abs(value) < 9.0e15 && value == std::floor(value)) return static_cast<std::int64_t>(value);
  return value;
}

}  // namespace

// The identity fields are always written. a.venue is dereferenced, so every asset passed in must
// have a venue.
nlohmann::json assetJson(const Asset& a) {
  nlohmann::json j{
      {"symbol", a.symbol},
      {"name", a.name},
      {"shortName", a.shortName},
      {"type", typeName(a.type())},
      {"assetClass", className(a.assetClass)},
      {"exchange", a.exchange},
      {"exchangeName", a.venue->name},
      {"region", regionKey(a.region)},
  };
  // The optional reference fields follow, and each one is present only when non-empty.
  putIfSet(j, "currency", a.currency);
  putIfSet(j, "country", a.country);
  putIfSet(j, "sector", a.sector);
  putIfSet(j, "industry", a.industry);
  putIfSet(j, "category", a.category);
  putIfSet(j, "quoteUnit", a.quoteUnit);
  putIfSet(j, "baseCurrency", a.baseCurrency);
  putIfSet(j, "quoteCurrency", a.quoteCurrency);
  return j;
}

nlohmann::json quoteJson(const Quote& q) {
  const Asset& a = *q.asset;
  // Starting from the identity object means a quote carries every key that assetJson writes.
  nlohmann::json j = assetJson(a);
  j["price"] = q.price;
  j["change"] = q.change;
  j["changePercent"] = q.changePercent;
  j["previousClose"] = q.previousClose;
  j["open"] = q.open;
  j["high"] = q.high;
  j["low"] = q.low;
  // dayHigh and dayLow repeat high and low under a second pair of names.
  j["dayHigh"] = q.high;
  j["dayLow"] = q.low;
  j["volume"] = amount(q.volume);
  j["avgVolume"] = amount(q.averageVolume);
  j["week52High"] = q.week52High;
  j["week52Low"] = q.week52Low;
  // Only assets that report a market cap get the cap and a supply figure. Crypto writes the same
  // sharesOutstanding value under the name circulatingSupply.
  if (a.hasMarketCap()) {
    j["marketCap"] = amount(q.marketCap);
    j[a.assetClass == AssetClass::Crypto ? "circulatingSupply" : "sharesOutstanding"] = amount(a.sharesOutstanding);
  }
  // maxSupply is written whenever it is positive, whether or not hasMarketCap holds.
  if (a.maxSupply > 0) j["maxSupply"] = amount(a.maxSupply);
  j["marketState"] = marketStateName(q.phase);
  j["isOpen"] = q.phase == MarketPhase::Open;
  j["timestamp"] = isoTimestamp(q.lastTradeMs);
  j["asOf"] = isoTimestamp(q.asOfMs);
  j["priceContext"] = priceContext(q);
  // These three fields are constant: every quote is labelled real-time, simulated and not stale.
  j["delayStatus"] = "realTime";
  j["feed"] = "simulated";
  j["stale"] = false;

  // Forex adds bid and ask and repeats price as mid. Crypto repeats the day's change and bar in a
  // second shape. Other classes add nothing here.
  switch (a.assetClass) {
    case AssetClass::Forex:
      j["mid"] = q.price;
      j["bid"] = q.bid;
      j["ask"] = q.ask;
      j["base_currency"] = a.baseCurrency;
      j["quote_currency"] = a.quoteCurrency;
      j["spreadPips"] = a.spreadPips;
      break;
    case AssetClass::Crypto:
      j["todaysChange"] = q.change;
      j["todaysChangePerc"] = q.changePercent;
      j["dailyBar"] = {{"o", q.open}, {"h", q.high}, {"l", q.low}, {"c", q.price}, {"v", amount(q.volume)}};
      j["prevDailyBar"] = {{"c", q.previousClose}};
      break;
    default:
      break;
  }

  // When an extended-hours reading exists, its keys are prefixed by its phase. PreMarket gives
  // preMarketPrice and so on, and any other phase gives the postMarket prefix.
  if (q.extended) {
    const std::string prefix = q.extended->phase == MarketPhase::PreMarket ? "preMarket" : "postMarket";
    j[prefix + "Price"] = q.extended->price;
    j[prefix + "Change"] = q.extended->change;
    j[prefix + "ChangePercent"] = q.extended->changePercent;
    j[prefix + "Time"] = isoTimestamp(q.extended->timeMs);
  }
  return j;
}

// Unlike quoteJson, the snapshot carries no identity data except symbol and currency. The daily
// bar's close is the live price.
nlohmann::json snapshotJson(const Quote& q) {
  nlohmann::json j{
      {"symbol", q.asset->symbol},
      {"latestTrade", {{"p", q.price}, {"t", isoTimestamp(q.lastTradeMs)}}},
      {"dailyBar", {{"o", q.open}, {"h", q.high}, {"l", q.low}, {"c", q.price}, {"v", amount(q.volume)}}},
      {"prevDailyBar", {{"c", q.previousClose}}},
      {"avgVolume", amount(q.averageVolume)},
      {"week52High", q.week52High},
      {"week52Low", q.week52Low},
  };
  putIfSet(j, "currency", q.asset->currency);
  return j;
}

nlohmann::json barJson(const Bar& bar) {
  nlohmann::json j{
      {"time", bar.timeMs / kMillisPerSecond},
      {"date", isoDate(bar.date)},
      {"open", bar.open},
      {"high", bar.high},
      {"low", bar.low},
      {"close", bar.close},
      {"volume", amount(bar.volume)},
  };
  // vwap is written only when it is positive, so a bar without one omits the key.
  if (bar.vwap > 0) j["vwap"] = bar.vwap;
  return j;
}

}  // namespace vask::market
