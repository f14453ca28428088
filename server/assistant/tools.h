// The analyst's tools: each is a real call into the simulated market engine,
// evaluated at one instant so every number of an answer agrees with the others.
// Outputs are JSON objects; the composer reads them and the client shows a preview.
#pragma once

#include <cstdint>
#include <string>

#include "market/market_engine.h"
#include "market/news.h"
#include "market/period.h"
#include "assistant/util_json.h"

namespace vask::assistant {

struct ToolCall {
  std::string id;           // "call_" + 16 hex digits, unique per answer
  std::string tool;         // "get_realtime_quote", "get_historical_bars", ...
  std::string displayName;  // short label, unique within one answer (the client keys steps by it)
  json args;
};

struct ToolOutcome {
  bool ok = false;
  json output;        // the result object when ok
  std::string error;  // a sentence when not ok
};

class MarketTools {
public:
  MarketTools(const market::MarketEngine& market, std::int64_t atMillis) : market_(market), at_(atMillis) {}

  ToolOutcome run(const ToolCall& call) const;
  std::int64_t at() const { return at_; }

private:
  json quote(const json& args) const;
  json historicalBars(const json& args) const;
  json technicalSummary(const json& args) const;
  json companyProfile(const json& args) const;
  json movers(const json& args) const;
  json sectorPerformance(const json& args) const;
  json marketOverview(const json& args) const;
  json compare(const json& args) const;
  json news(const json& args) const;
  json filings(const json& args) const;
  json insiderTrades(const json& args) const;
  json economicCalendar(const json& args) const;
  json fedCalendar(const json& args) const;
  json yieldCurve(const json& args) const;

  const market::Asset& assetArg(const json& args) const;
  std::vector<market::NewsItem> sessionNews(const market::Asset& asset, std::size_t limit) const;

  const market::MarketEngine& market_;
  std::int64_t at_;
};

// Daily closes (oldest first) with their session dates over a period, starting with the period's reference close.
struct CloseSeries {
  std::vector<market::CivilDay> dates;
  std::vector<double> closes;
};
CloseSeries closeSeries(const market::MarketEngine& market, const market::Asset& asset, const market::Period& period,
                        std::int64_t at);

// The client's preview of an output: JSON text; lists longer than `maxItems` keep their most
// relevant items and a last line "... [truncated: ...]" says what was left out.
std::string outputPreview(const json& output, std::size_t maxItems = 20);

// Rounds to `decimals` places (prices to the asset's tick, percentages to two).
double roundTo(double value, int decimals);

}  // namespace vask::assistant
