#include "routes/asset_json.h"

#include <algorithm>

#include "market/civil_time.h"
#include "market/market_json.h"
#include "market/price_model.h"

namespace vask::routes {

namespace mk = vask::market;
using nlohmann::json;

json assetQuoteJson(const mk::Quote& q) {
  json j = mk::quoteJson(q);
  const mk::Asset& a = *q.asset;
  if (a.assetClass == mk::AssetClass::Forex) {
    // Pair names read "Euro / US Dollar".
    const auto cut = a.name.find(" / ");
    j["base_currency_name"] = cut == std::string::npos ? a.baseCurrency : a.name.substr(0, cut);
    j["quote_currency_name"] = cut == std::string::npos ? a.quoteCurrency : a.name.substr(cut + 3);
  }
  return j;
}

json sessionStatusJson(const mk::VenueStatus& s, std::int64_t atMs) {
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
  j["nextClose"] = s.phase == mk::MarketPhase::Open ? json(mk::isoTimestamp(s.nextCloseMs))
                                                      : json(mk::isoTimestamp(s.next.closeMs));
  return j;
}

json technicalSummaryJson(const mk::TechnicalSummary& t) {
  const mk::Asset& a = *t.asset;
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

}  // namespace vask::routes
