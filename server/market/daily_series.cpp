#include "daily_series.h"

#include <map>

#include "history.h"
#include "market_engine.h"
#include "period.h"

namespace vask::market {

std::vector<double> lastCloses(QuoteBook& book, const Asset& asset, int sessions) {
  if (sessions <= 0) return {};
  const Quote& q = book.of(asset);
  const TradingDay last = asset.venue->lastSessionOpenedBy(book.at());
  // Calendar days enough for the sessions asked, weekends and holidays included.
  const int span = asset.venue->tradesWeekends ? sessions + 2 : sessions * 7 / 5 + 14;
  const auto bars = book.market().dailyBarsAt(asset, last.date - span, last.date, book.at());
  std::vector<double> closes;
  const std::size_t from = bars.size() > static_cast<std::size_t>(sessions) ? bars.size() - sessions : 0;
  for (std::size_t i = from; i < bars.size(); ++i) closes.push_back(bars[i].close);
  // The series ends at the quote's price even before the session's first bar exists.
  if (closes.empty() || bars.back().date != q.session.date) {
    closes.push_back(q.price);
    if (closes.size() > static_cast<std::size_t>(sessions)) closes.erase(closes.begin());
  } else {
    closes.back() = q.price;
  }
  return closes;
}

std::vector<GroupReturns> sectorReturns(QuoteBook& book, const std::vector<const Asset*>& assets,
                                        const std::vector<std::string>& periodLabels) {
  std::vector<Period> periods;
  for (const auto& label : periodLabels) periods.push_back(parsePeriod(label).value_or(Period{}));
  std::map<std::string, GroupReturns> bySector;
  for (const Asset* a : assets) {
    if (a->sector.empty()) continue;
    GroupReturns& g = bySector[a->sector];
    g.group = a->sector;
    g.changePercent.resize(periods.size(), 0.0);
    for (std::size_t i = 0; i < periods.size(); ++i)
      g.changePercent[i] += periodChange(book.market(), *a, periods[i], book.at()).changePercent;
    ++g.members;
  }
  std::vector<GroupReturns> out;
  for (auto& [name, g] : bySector) {
    for (double& v : g.changePercent) v /= g.members;
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace vask::market
