/*
 * Builds a made-up 13F filing for each of three fixed filers. latest13F picks the quarter whose
 * 45-day filing lag has passed by the given instant. It derives an accession number from the
 * market seed, the filer and the report date. It then values a stake in each listed symbol at the
 * last daily close within ten days of the report date. cusipOf gives each asset a stable
 * nine-character identifier from its symbol alone, so the same seed and instant always give the
 * same filing.
 */
#include "institutional.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "counter_random.h"
#include "market_engine.h"

namespace vask::market {
namespace {

// Each filer lists exactly twelve symbols, and a symbol's index also shrinks its stake in
// latest13F.
struct Filer {
  const char* cik;
  const char* name;
  const char* symbols[12];
};

// The first filer's own share class (BRK.B) never appears among its holdings.
constexpr Filer kFilers[] = {
    {"1067983", "Berkshire Hathaway Inc.", {"AAPL", "KO", "JPM", "CVX", "V", "MA", "AMZN", "XOM", "PEP", "WMT", "DIS", "GOOGL"}},
    {"1649339", "Vask Capital Partners LP", {"NVDA", "MSFT", "META", "AMD", "ORCL", "CRM", "NFLX", "TSLA", "INTC", "AAPL", "AMZN", "GOOGL"}},
    {"1803512", "Harbor Line Asset Management", {"JPM", "XOM", "CVX", "KO", "PEP", "WMT", "V", "MA", "DIS", "INTC", "MSFT", "AAPL"}},
};

std::string cusipOf(const Asset& a) {
  // Six issuer characters, two issue digits and a check digit (the 13F's identifier shape).
  const std::uint64_t h = hashText("cusip:" + a.symbol);
  // h % 900000 + 100000 always has six digits, so the identifier is always nine characters; for h
  // % 900000 = 23456 the body is "12345610".
  std::string out = std::to_string(100000 + h % 900000) + "10";
  int sum = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    int v = out[i] - '0';
    if (i % 2 == 1) v *= 2;
    sum += v / 10 + v % 10;
  }
  // Digits at odd indexes are doubled and their digit sums added. For "12345610" the sum is
  // 1+4+3+8+5+3+1+0 = 25, so the check digit is (10 - 5) % 10 = 5, giving "123456105".
  return out + std::to_string((10 - sum % 10) % 10);
}

}  // namespace

std::vector<std::string> institutionalFilers() {
  std::vector<std::string> out;
  for (const auto& f : kFilers) out.emplace_back(f.cik);
  return out;
}

std::optional<Filing13F> latest13F(const MarketEngine& market, const std::string& cik, std::int64_t atMs) {
  const Filer* filer = nullptr;
  for (const auto& f : kFilers)
    if (cik == f.cik) filer = &f;
  if (!filer) return std::nullopt;
  // Filed 45 days after the quarter's end.
  const CivilDay today = utcDayOf(atMs);
  YearMonthDay ymd = civilFromDays(today - 45);
  // Months 1-3 give 0, 4-6 give 3, and so on, so the report date ends the quarter before the month
  // holding today minus 45. For May 20 that is April 5, which gives a report date of March 31 and
  // a filing date of May 15. The filing date therefore always falls before today.
  const unsigned quarterEndMonth = (ymd.month - 1) / 3 * 3;  // 0 means December of the year before
  const CivilDay reportDate = quarterEndMonth == 0 ? daysFromCivil(ymd.year - 1, 12, 31)
                                                   : daysFromCivil(ymd.year, quarterEndMonth + 1, 1) - 1;
  Filing13F f;
  f.cik = filer->cik;
  f.filerName = filer->name;
  f.reportDate = reportDate;
  f.filedDate = reportDate + 45;
  // The key changes only with seed, filer and quarter, so the accession number and every stake
  // draw stay the same for a whole quarter.
  const std::uint64_t key = hashKey(market.seed(), hashText(std::string("13f:") + filer->cik), static_cast<std::uint64_t>(reportDate));
  char accession[32];
  std::snprintf(accession, sizeof accession, "%010lld-%02d-%06llu", std::stoll(filer->cik),
                civilFromDays(f.filedDate).year % 100, static_cast<unsigned long long>(key % 1000000));
  f.accessionNo = accession;
  for (std::size_t i = 0; i < std::size(filer->symbols); ++i) {
    const Asset* a = market.find(filer->symbols[i]);
    if (!a) continue;
    // Symbols missing from the market, or with no bar in the ten days up to the report date as
    // seen at atMs, are left out of the filing.
    const auto bars = market.dailyBarsAt(*a, reportDate - 10, reportDate, atMs);
    if (bars.empty()) continue;
    Holding13F h;
    h.asset = a;
    h.cusip = cusipOf(*a);
    // A stake of a fraction of a percent of the company, larger for the first names.
    const double fraction = (0.002 + 0.05 * uniform01(hashKey(key, i))) / (1 + static_cast<double>(i) * 0.3);
    // Dividing by 100, rounding and multiplying back gives whole hundreds of shares. With a draw
    // of 0.5 the fraction is 0.027 for the first symbol, and for the twelfth it is divided by 4.3.
    h.shares = std::round(a->sharesOutstanding * fraction / 100) * 100;
    h.valueUsd = std::round(h.shares * bars.back().close);
    f.holdings.push_back(h);
  }
  std::sort(f.holdings.begin(), f.holdings.end(), [](const Holding13F& x, const Holding13F& y) { return x.valueUsd > y.valueUsd; });
  return f;
}

}  // namespace vask::market
