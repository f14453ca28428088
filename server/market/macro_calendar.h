// The economic calendar: scheduled releases (inflation, jobs, growth,
// activity) with their consensus and, once released, the actual figure, and
// the central banks' rate decisions. Figures are pure functions of
// (seed, indicator, period), so a release's "previous" is the actual of the
// release before it and a rate decision follows the inflation it saw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"

namespace vask::market {

struct MacroEvent {
  std::string id;          // "us-cpi-yoy-2026-03": indicator and reference period
  std::string country;     // "US", "EU"
  std::string name;        // "CPI (YoY)"
  std::string importance;  // "high", "medium", "low"
  std::string period;      // the period the figure describes: "Mar 2026", "Q1 2026", "week of 2026-03-02"
  std::string unit;        // "%", "K", "" (an index level)
  std::int64_t timeMs = 0; // release time
  std::optional<double> previous;
  std::optional<double> forecast;
  std::optional<double> actual;  // only once released
};

struct RateDecision {
  std::string bank;        // "Federal Reserve", "European Central Bank"
  CivilDay startDate = 0;  // first day of the meeting
  CivilDay endDate = 0;    // the decision day
  std::int64_t timeMs = 0; // when the decision is announced
  std::string type;        // "meeting"
  std::string forecast;    // the consensus: "hold", "cut", "hike"
  std::optional<std::string> decision;  // once announced
  double lowerBound = 0;   // the target range after the decision (forecast before it); ECB: the deposit rate
  double upperBound = 0;
};

class MacroCalendar {
 public:
  explicit MacroCalendar(std::uint64_t seed) : seed_(seed) {}

  // Releases timed in [fromMs, toMs], in time order; actual figures only for those released by atMs.
  std::vector<MacroEvent> events(std::int64_t fromMs, std::int64_t toMs, std::int64_t atMs) const;
  // Federal Reserve (bank "FED") or ECB ("ECB") meetings whose decision day lies in [from, to].
  std::vector<RateDecision> meetings(const std::string& bank, CivilDay from, CivilDay to, std::int64_t atMs) const;
  // The policy rate in force at an instant: {lower, upper} (equal for the ECB deposit rate).
  std::pair<double, double> policyRate(const std::string& bank, std::int64_t atMs) const;

 private:
  std::uint64_t seed_;
};

}  // namespace vask::market
