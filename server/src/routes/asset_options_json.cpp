/*
 * Turns option chains, the market engine's options analytics and 13F filings into wire JSON.
 * optionChainJson and optionMonitorJson each show one chain, and the monitor splits it into call
 * and put rows ordered by strike. optionBundleJson asks the engine for flow, dark-pool prints,
 * gamma exposure and max pain, and totals the day's volume over the nearest expirations itself.
 * Every bundle section is wrapped as available with a null reason.
 */
#include "routes/asset_options_json.h"

#include <algorithm>

#include "market/civil_time.h"
#include "market/market_engine.h"
#include "market/price_model.h"

namespace vask::routes {

namespace mk = vask::market;
using nlohmann::json;

namespace {

// Only implied volatility and the greeks are rounded; strike, bid, ask and mid are passed through
// unrounded.
json contractJson(const mk::OptionContract& c) {
  return {{"type", c.call ? "call" : "put"},
          {"strike", c.strike},
          {"expirationDate", mk::isoDate(c.expiration)},
          {"bid", c.bid},
          {"ask", c.ask},
          {"mid", c.mid},
          {"volume", c.volume},
          {"openInterest", c.openInterest},
          {"impliedVolatility", mk::roundTo(c.impliedVolatility, 4)},
          {"delta", mk::roundTo(c.delta, 4)},
          {"gamma", mk::roundTo(c.gamma, 6)}};
}

json datesJson(const std::vector<mk::CivilDay>& days) {
  json out = json::array();
  for (auto d : days) out.push_back(mk::isoDate(d));
  return out;
}

// The data is always marked available with a null reason, even when it is an empty array.
json section(json data) { return {{"available", true}, {"data", std::move(data)}, {"reason", nullptr}}; }

}  // namespace

json optionChainJson(const mk::Asset& a, const mk::OptionChain& chain) {
  json contracts = json::array();
  for (const auto& c : chain.contracts) contracts.push_back(contractJson(c));
  return {{"symbol", a.symbol},
          {"underlyingPrice", chain.underlyingPrice},
          {"atmStrike", chain.atmStrike},
          {"expiration", mk::isoDate(chain.expiration)},
          {"expirations", datesJson(chain.expirations)},
          {"contracts", std::move(contracts)},
          {"totalCallVolume", chain.totalCallVolume},
          {"totalPutVolume", chain.totalPutVolume}};
}

json optionMonitorJson(const mk::Asset& a, const mk::OptionChain& chain) {
  std::vector<mk::OptionContract> sorted = chain.contracts;
  // Sorting a copy leaves the chain's own order untouched. The split then keeps the sorted order,
  // so calls and puts each run in rising strike order.
  std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.strike < y.strike; });
  json calls = json::array(), puts = json::array();
  for (const auto& c : sorted)
    (c.call ? calls : puts)
        .push_back({{"strike", c.strike}, {"bid", c.bid}, {"ask", c.ask}, {"volume", c.volume}, {"openInterest", c.openInterest}});
  return {{"symbol", a.symbol},
          {"underlyingPrice", chain.underlyingPrice},
          {"atmStrike", chain.atmStrike},
          {"expiration", mk::isoDate(chain.expiration)},
          {"expirations", datesJson(chain.expirations)},
          {"calls", std::move(calls)},
          {"puts", std::move(puts)},
          {"unavailable", false}};
}

// limit is passed to the engine and bounds the flow rows and the dark-pool rows.
json optionBundleJson(const mk::MarketEngine& market, const mk::Asset& a, std::int64_t atMs, std::size_t limit) {
  json flow = json::array();
  // Each flow row has one tag word, so at most one of has_sweep, has_floor and has_multileg is
  // true.
  for (const auto& f : mk::optionFlow(market, a, atMs, limit))
    flow.push_back({{"type", f.contract.call ? "call" : "put"},
                    {"strike", f.contract.strike},
                    {"expiry", mk::isoDate(f.contract.expiration)},
                    {"total_premium", f.premium},
                    {"total_size", f.size},
                    {"has_sweep", f.tag == "sweep"},
                    {"has_floor", f.tag == "floor"},
                    {"has_multileg", f.tag == "multileg"},
                    {"rule_name", f.rule},
                    {"created_at", mk::isoTimestamp(f.firedMs)}});

  // The day's volume and interest over every listed expiration.
  double callVolume = 0, putVolume = 0, callPremium = 0, putPremium = 0, callOi = 0, putOi = 0;
  // Expirations come from the New York local date of atMs, using a -300 minute offset and US
  // daylight rules.
  const mk::TimeZone newYork{"America/New_York", -300, mk::DaylightRule::UnitedStates};
  const auto expirations = mk::optionExpirations(mk::localDateOf(newYork, atMs));
  // Only the first six listed expirations are summed.
  for (std::size_t i = 0; i < expirations.size() && i < 6; ++i) {
    const auto chain = mk::optionChain(market, a, atMs, expirations[i]);
    // Premium is volume times mid times 100: 20 contracts at a mid of 1.50 add 3,000.
    for (const auto& c : chain->contracts) {
      (c.call ? callVolume : putVolume) += static_cast<double>(c.volume);
      (c.call ? callPremium : putPremium) += static_cast<double>(c.volume) * c.mid * 100;
      (c.call ? callOi : putOi) += static_cast<double>(c.openInterest);
    }
  }
  // The date is that of the last session opened by atMs. The 30-day averages are 0.9 times these
  // same day totals, rounded.
  const json volume = {{"date", mk::isoDate(a.venue->lastSessionOpenedBy(atMs).date)},
                       {"call_volume", callVolume},
                       {"put_volume", putVolume},
                       {"call_premium", std::round(callPremium)},
                       {"put_premium", std::round(putPremium)},
                       {"call_open_interest", callOi},
                       {"put_open_interest", putOi},
                       {"avg_30_day_call_volume", std::round(callVolume * 0.9)},
                       {"avg_30_day_put_volume", std::round(putVolume * 0.9)}};

  json prints = json::array();
  // Each print's premium is price times size, rounded to two places.
  for (const auto& p : mk::darkPoolPrints(market, a, atMs, limit))
    prints.push_back({{"executed_at", mk::isoTimestamp(p.executedMs)},
                      {"size", p.size},
                      {"price", p.price},
                      {"premium", mk::roundTo(p.price * static_cast<double>(p.size), 2)},
                      {"market_center", p.venue}});

  json gex = json::array();
  for (const auto& g : mk::gammaExposure(market, a, atMs))
    gex.push_back({{"date", mk::isoDate(g.date)},
                   {"call_gamma", g.callGamma},
                   {"put_gamma", g.putGamma},
                   {"call_delta", g.callDelta},
                   {"put_delta", g.putDelta}});

  json pain = json::array();
  // Max pain is requested for six expirations.
  for (const auto& m : mk::maxPain(market, a, atMs, 6))
    pain.push_back({{"expiry", mk::isoDate(m.expiration)},
                    {"max_pain", m.maxPain},
                    {"next_upper_strike", m.nextUpper},
                    {"next_lower_strike", m.nextLower},
                    {"close", m.close}});

  return {{"symbol", a.symbol},
          {"flow", section(std::move(flow))},
          {"optionsVolume", section(volume)},
          {"darkpool", section(std::move(prints))},
          {"gex", section(std::move(gex))},
          {"maxPain", section(std::move(pain))}};
}

json holdings13FJson(const mk::Filing13F& f, std::size_t limit) {
  json holdings = json::array();
  for (const auto& h : f.holdings) {
    // Holdings are cut at limit in the filing's own order, and a limit of 0 gives an empty list.
    if (holdings.size() >= limit) break;
    holdings.push_back({{"issuer", h.asset->name},
                        {"ticker", h.asset->symbol},
                        {"cusip", h.cusip},
                        {"valueUsd", h.valueUsd},
                        {"shares", h.shares}});
  }
  std::string folder = f.accessionNo;
  // The archive folder is the accession number with its dashes removed, while the index page name
  // keeps the dashed form.
  folder.erase(std::remove(folder.begin(), folder.end(), '-'), folder.end());
  return {{"cik", f.cik},
          {"filerName", f.filerName},
          {"reportDate", mk::isoDate(f.reportDate)},
          {"filedDate", mk::isoDate(f.filedDate)},
          {"accessionNo", f.accessionNo},
          {"filingUrl", "https://www.sec.gov/Archives/edgar/data/" + f.cik + "/" + folder + "/" + f.accessionNo + "-index.htm"},
          {"holdings", std::move(holdings)}};
}

}  // namespace vask::routes
