#include "earnings.h"

#include "counter_random.h"
#include "venue.h"

namespace vask::market {
namespace {

CivilDay nextTradingDate(const Venue& venue, CivilDay d) {
  for (int i = 0; i < 30 && !venue.isTradingDate(d); ++i) ++d;
  return d;
}

}  // namespace

bool reportsEarnings(const Asset& asset) { return asset.assetClass == AssetClass::Equity && asset.venue != nullptr; }

std::vector<EarningsReport> earningsBetween(const Asset& asset, CivilDay from, CivilDay to) {
  std::vector<EarningsReport> out;
  if (!reportsEarnings(asset) || to < from) return out;
  const Venue& venue = *asset.venue;
  const std::uint64_t key = hashText("earnings:" + asset.symbol);
  // Each company keeps its habits: how long after the quarter it reports, and when in the day.
  const int lag = 18 + static_cast<int>(hashKey(key, 1) % 22);
  const bool beforeOpen = hashKey(key, 2) % 2 == 0;
  // Quarters ending up to ~80 days before `from` may still report inside the window.
  const YearMonthDay start = civilFromDays(from - 80);
  int year = start.year;
  int quarter = static_cast<int>((start.month - 1) / 3);  // 0..3
  for (int guard = 0; guard < 200; ++guard) {
    const unsigned endMonth = static_cast<unsigned>(quarter * 3 + 3);
    const CivilDay quarterEnd = endMonth == 12 ? daysFromCivil(year, 12, 31) : daysFromCivil(year, endMonth + 1, 1) - 1;
    // Annual results take a little longer; a few days of jitter per quarter.
    const int jitter = static_cast<int>(hashKey(key, 3, static_cast<std::uint64_t>(year * 4 + quarter)) % 7) - 3;
    CivilDay date = quarterEnd + lag + jitter + (quarter == 3 ? 10 : 0);
    // Results come out Monday to Thursday.
    while (weekdayOf(date) == Friday || isWeekend(date)) ++date;
    date = nextTradingDate(venue, date);
    if (date > to) break;
    if (date >= from) {
      EarningsReport r;
      r.quarterEnd = quarterEnd;
      r.fiscalPeriod = "Q" + std::to_string(quarter + 1) + " " + std::to_string(year);
      r.date = date;
      r.beforeOpen = beforeOpen;
      r.reactionDate = beforeOpen ? date : nextTradingDate(venue, date + 1);
      out.push_back(std::move(r));
    }
    if (++quarter == 4) {
      quarter = 0;
      ++year;
    }
  }
  return out;
}

}  // namespace vask::market
