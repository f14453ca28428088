#include "daily_series.h"

#include <map>
#include <mutex>
#include <unordered_map>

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

namespace {

// Closes of finished sessions never change for a seed, so the reference closes of the period
// returns are kept: a sector table then costs one quote per member instead of a bar read per
// member and period. Bounded; cleared when full.
class ReferenceCloses {
 public:
  double get(const MarketEngine& market, const Asset& asset, const TradingDay& reference, std::int64_t atMs) {
    const Key key{market.seed(), &asset, reference.date};
    {
      std::lock_guard lock(mutex_);
      if (auto it = closes_.find(key); it != closes_.end()) return it->second;
    }
    const auto bars = market.dailyBarsAt(asset, reference.date, reference.date, atMs);
    const double close = bars.empty() ? 0.0 : bars.front().close;
    // A session still running at the instant has no final close yet.
    if (bars.empty() || !bars.front().complete) return close;
    std::lock_guard lock(mutex_);
    if (closes_.size() >= kMaxEntries) closes_.clear();
    closes_.emplace(key, close);
    return close;
  }

 private:
  struct Key {
    std::uint64_t seed;
    const Asset* asset;
    CivilDay date;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.asset) ^ (std::hash<std::int64_t>()(k.date) * 31) ^ (k.seed * 1099511628211ULL);
    }
  };
  static constexpr std::size_t kMaxEntries = 50000;
  std::mutex mutex_;
  std::unordered_map<Key, double, KeyHash> closes_;
};

ReferenceCloses& referenceCloses() {
  static ReferenceCloses cache;
  return cache;
}

}  // namespace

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
    // The same figure periodChange gives: the price against the reference session's close.
    const double price = book.of(*a).price;
    const TradingDay last = a->venue->lastSessionOpenedBy(book.at());
    for (std::size_t i = 0; i < periods.size(); ++i) {
      const TradingDay reference = referenceSession(*a->venue, periods[i], last);
      const double close = referenceCloses().get(book.market(), *a, reference, book.at());
      g.changePercent[i] += close > 0 ? 100.0 * (price / close - 1.0) : 0.0;
    }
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
