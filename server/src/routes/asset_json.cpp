/*
 * Turns market-engine records into the asset panel's wire JSON: quotes with currency names for
 * pairs, a venue's session status, the technical summary and the market-structure analysis. Prices
 * are rounded to the asset's decimals, with at least two places. Indicator and level blocks are
 * added or nulled according to what the records hold.
 */
#include "routes/asset_json.h"

#include <algorithm>

#include "market/civil_time.h"
#include "market/market_json.h"
#include "market/price_model.h"
#include "util/text.h"

namespace vask::routes {

namespace mk = vask::market;
using nlohmann::json;

json assetQuoteJson(const mk::Quote& q) {
  json j = mk::quoteJson(q);
  const mk::Asset& a = *q.asset;
  if (a.assetClass == mk::AssetClass::Forex) {
    // Pair names read "Euro / US Dollar".
    const auto cut = a.name.find(" / ");
    // When the name has no " / ", the currency codes are used as the names. "Euro / US Dollar"
    // splits into "Euro" and "US Dollar", with cut + 3 skipping the separator.
    j["base_currency_name"] = cut == std::string::npos ? a.baseCurrency : a.name.substr(0, cut);
    j["quote_currency_name"] = cut == std::string::npos ? a.quoteCurrency : a.name.substr(cut + 3);
  }
  return j;
}

json sessionStatusJson(const mk::VenueStatus& s, std::int64_t atMs) {
  // Any phase other than Open or Closed is reported as "extended-hours". The "market" and "status"
  // keys carry the same word, while "phase" keeps the engine's own phase name.
  const char* market = s.phase == mk::MarketPhase::Open      ? "open"
                       : s.phase == mk::MarketPhase::Closed ? "closed"
                                                             : "extended-hours";
  json j = {{"market", market},
            {"status", market},
            {"phase", std::string(mk::phaseName(s.phase))},
            {"isOpen", s.phase == mk::MarketPhase::Open},
            {"exchange", std::string(s.venue->code)},
            {"exchangeName", std::string(s.venue->name)},
            {"serverTime", mk::isoTimestamp(atMs)},
            {"holiday", s.holiday ? json(std::string(*s.holiday)) : json(nullptr)},
            {"nextOpen", mk::isoTimestamp(s.nextOpenMs)}};
  // While the market is open, nextClose is the current session's close; otherwise it is the
  // closeMs of s.next.
  j["nextClose"] = s.phase == mk::MarketPhase::Open ? json(mk::isoTimestamp(s.nextCloseMs))
                                                      : json(mk::isoTimestamp(s.next.closeMs));
  return j;
}

json technicalSummaryJson(const mk::TechnicalSummary& t) {
  const mk::Asset& a = *t.asset;
  // The floor of two places means an asset with priceDecimals 0 still gets prices like 123.45. A
  // pair with 5 decimals is rounded to 5 places for px and 7 for fine.
  const int decimals = std::max(a.priceDecimals, 2);
  auto px = [&](double v) { return mk::roundTo(v, decimals); };
  // MACD values are differences of prices: two more places keep a pair's pips.
  auto fine = [&](double v) { return mk::roundTo(v, decimals + 2); };
  json j = {{"symbol", a.symbol},
            {"type", std::string(mk::typeName(a.type()))},
            {"asOf", mk::isoTimestamp(t.atMs)},
            {"price", t.price},
            {"sessions", t.sessions}};
  if (t.rsi)
    j["rsi"] = {{"value", mk::roundTo(*t.rsi, 2)}, {"period", 14}, {"interpretation", mk::rsiInterpretation(*t.rsi)}};
  // The sma block appears only when sma20 exists; sma50 and sma200 are then null when missing.
  if (t.sma20) {
    json sma = {{"sma20", px(*t.sma20)}};
    sma["sma50"] = t.sma50 ? json(px(*t.sma50)) : json(nullptr);
    sma["sma200"] = t.sma200 ? json(px(*t.sma200)) : json(nullptr);
    j["sma"] = std::move(sma);
  }
  if (t.macd)
    j["macd"] = {{"value", fine(t.macd->value)},
                 {"signal", fine(t.macd->signal)},
                 {"histogram", fine(t.macd->histogram)},
                 {"interpretation", mk::macdInterpretation(*t.macd)}};
  if (t.bands)
    j["bbands"] = {{"upper", px(t.bands->upper)},
                   {"middle", px(t.bands->middle)},
                   {"lower", px(t.bands->lower)},
                   {"position", mk::bandPosition(*t.bands, t.price)}};
  return j;
}

json marketStructureJson(const mk::Asset& a, const mk::MarketStructure& s, std::int64_t atMs) {
  const int decimals = std::max(a.priceDecimals, 2);
  auto px = [&](double v) { return mk::roundTo(v, decimals); };
  auto direction = [](bool bullish) { return bullish ? "bullish" : "bearish"; };
  json breaks = json::array(), highs = json::array(), lows = json::array(), gaps = json::array(),
       blocks = json::array(), liquidity = json::array();
  for (const auto& b : s.breaks)
    breaks.push_back({{"type", b.changeOfCharacter ? "CHoCH" : "BOS"},
                      {"direction", direction(b.bullish)},
                      {"price", px(b.price)},
                      {"date", mk::isoDate(b.date)}});
  auto swing = [&](const mk::SwingPoint& p) {
    return json{{"price", px(p.price)}, {"date", mk::isoDate(p.date)}, {"strength", p.major ? "major" : "minor"}};
  };
  for (const auto& p : s.swingHighs) highs.push_back(swing(p));
  for (const auto& p : s.swingLows) lows.push_back(swing(p));
  for (const auto& g : s.gaps) {
    const double mid = (g.high + g.low) / 2;
    gaps.push_back({{"type", direction(g.bullish)},
                    {"highPrice", px(g.high)},
                    {"lowPrice", px(g.low)},
                    {"midpoint", px(mid)},
                    {"percentFromCurrent", s.currentPrice > 0 ? mk::roundTo((mid - s.currentPrice) / s.currentPrice * 100, 2) : 0.0},
                    {"filled", g.filled},
                    {"date", mk::isoDate(g.date)}});
  }
  for (const auto& o : s.orderBlocks)
    blocks.push_back({{"type", direction(o.bullish)},
                      {"top", px(o.top)},
                      {"bottom", px(o.bottom)},
                      {"mitigated", o.mitigated},
                      {"date", mk::isoDate(o.date)}});
  for (const auto& l : s.liquidity)
    liquidity.push_back({{"level", px(l.level)},
                         {"type", l.buySide ? "buy_side" : "sell_side"},
                         {"swept", l.swept},
                         {"date", mk::isoDate(l.date)}});
  // Previous levels of zero or below are sent as null.
  auto level = [&](double v) { return v > 0 ? json(px(v)) : json(nullptr); };
  // Unlike the technical summary, the type word here is lowercased.
  return {{"symbol", a.symbol},
          {"type", text::toLower(std::string(mk::typeName(a.type())))},
          {"asOf", mk::isoTimestamp(atMs)},
          {"bias", s.bias},
          {"biasReason", s.biasReason},
          {"currentPrice", s.currentPrice},
          {"candles", s.candles},
          {"structureBreaks", std::move(breaks)},
          {"swingHighs", std::move(highs)},
          {"swingLows", std::move(lows)},
          {"fairValueGaps", std::move(gaps)},
          {"previousLevels",
           {{"previousDayHigh", level(s.levels.previousDayHigh)},
            {"previousDayLow", level(s.levels.previousDayLow)},
            {"previousWeekHigh", level(s.levels.previousWeekHigh)},
            {"previousWeekLow", level(s.levels.previousWeekLow)}}},
          {"orderBlocks", std::move(blocks)},
          {"liquidityLevels", std::move(liquidity)}};
}

}  // namespace vask::routes
