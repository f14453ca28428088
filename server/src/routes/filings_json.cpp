/*
 * Converts SEC filings and insider trades into JSON and builds a per-symbol insider summary.
 * insiderAggregateJson walks the trades once. That pass counts open-market buys and sells, sums
 * net shares and value, totals value per insider, and groups buyers and sellers by day. From these
 * it derives the top insiders, same-day clusters and the largest transactions, and it reuses
 * insiderTradeJson for every trade row.
 */
#include "routes/filings_json.h"

#include <algorithm>
#include <map>
#include <set>

#include "market/civil_time.h"

namespace vask::routes {

using nlohmann::json;

// fileUrl is the caller's public base followed by the filing's index path; reportDate is null when
// the filing has none.
json filingJson(const market::Filing& f, const std::string& publicUrl) {
  return {{"form", f.form},
          {"description", f.description},
          {"filedDate", market::isoDate(f.filedDate)},
          {"reportDate", f.reportDate ? json(market::isoDate(*f.reportDate)) : json(nullptr)},
          {"accessionNo", f.accessionNo},
          {"cik", f.cik},
          {"filer", f.filer},
          {"fileUrl", publicUrl + market::filingIndexPath(f)}};
}

// The single-character transaction code goes out as a one-letter string, so 'P' becomes "P".
json insiderTradeJson(const market::InsiderTrade& t) {
  return {{"date", market::isoDate(t.date)},
          {"filedDate", market::isoDate(t.filedDate)},
          {"insider", t.insider.name},
          {"title", t.insider.title},
          {"type", std::string(1, t.code)},
          {"price", t.price},
          {"shares", t.shares},
          {"value", t.value},
          {"sharesOwnedAfter", t.sharesOwnedAfter},
          {"accessionNo", t.accessionNo}};
}

json insiderAggregateJson(const std::string& symbol, int windowDays, const std::string& asOf,
                          const std::vector<market::InsiderTrade>& trades) {
  int buys = 0, sells = 0;
  double netShares = 0, netValue = 0;
  // Keyed by insider name, so two insiders sharing a name are merged into one total.
  std::map<std::string, double> byInsider;
  struct Day {
    std::set<std::string> buyers, sellers;
    double buyValue = 0, sellValue = 0;
  };
  // std::map keeps days in ascending date order, and the cluster loop walks it backwards to list
  // the newest day first.
  std::map<market::CivilDay, Day> days;
  for (const auto& t : trades) {
    // Open-market purchases and sales carry the signal; awards and tax withholding do not.
    if (t.code == 'P') {
      ++buys;
      netShares += t.shares;
      netValue += t.value;
      // The sets count each insider once per day, however many trades they file that day.
      days[t.date].buyers.insert(t.insider.name);
      days[t.date].buyValue += t.value;
    } else if (t.code == 'S') {
      ++sells;
      netShares -= t.shares;
      netValue -= t.value;
      days[t.date].sellers.insert(t.insider.name);
      days[t.date].sellValue += t.value;
    }
    // Every trade's value is added here, including codes other than P and S, so topInsiders ranks
    // by gross value traded, not by net buying.
    byInsider[t.insider.name] += t.value;
  }
  std::vector<std::pair<std::string, double>> ranked(byInsider.begin(), byInsider.end());
  // stable_sort keeps the map's name order among equal totals, and only the first five names are
  // sent.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  json top = json::array();
  for (std::size_t i = 0; i < ranked.size() && i < 5; ++i) top.push_back(ranked[i].first);

  json clusters = json::array();
  for (auto it = days.rbegin(); it != days.rend(); ++it) {
    const Day& d = it->second;
    // A day on which both buyers and sellers reach three produces two cluster entries, the buy
    // entry first.
    if (d.buyers.size() >= 3)
      clusters.push_back({{"date", market::isoDate(it->first)}, {"direction", "buy"}, {"insiderCount", d.buyers.size()},
                          {"totalValue", d.buyValue}});
    if (d.sellers.size() >= 3)
      clusters.push_back({{"date", market::isoDate(it->first)}, {"direction", "sell"}, {"insiderCount", d.sellers.size()},
                          {"totalValue", d.sellValue}});
  }

  std::vector<const market::InsiderTrade*> byValue;
  for (const auto& t : trades) byValue.push_back(&t);
  // Ranks trades of every code by value, largest first, with ties in input order; the pointers
  // stay valid because `trades` is not modified.
  std::stable_sort(byValue.begin(), byValue.end(), [](const auto* a, const auto* b) { return a->value > b->value; });
  json topTransactions = json::array();
  for (std::size_t i = 0; i < byValue.size() && i < 10; ++i) topTransactions.push_back(insiderTradeJson(*byValue[i]));
  json all = json::array();
  for (const auto& t : trades) all.push_back(insiderTradeJson(t));

  // netValue is rounded to cents (1234.567 becomes 1234.57), but netBuying tests the unrounded
  // sum, so a net of 0.004 reports 0 with netBuying true.
  return {{"symbol", symbol},
          {"windowDays", windowDays},
          {"asOf", asOf},
          {"summary",
           {{"buyCount", buys},
            {"sellCount", sells},
            {"netShares", netShares},
            {"netValue", std::round(netValue * 100) / 100},
            {"topInsiders", top},
            {"netBuying", netValue > 0}}},
          {"clusters", clusters},
          {"topTransactions", topTransactions},
          {"transactions", all}};
}

}  // namespace vask::routes
