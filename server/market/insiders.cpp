/*
 * Produces repeatable SEC-style insider data for US-listed equities from hashes of the symbol and,
 * for trades, the engine seed. insidersOf gives four officers followed by four directors, with
 * names and CIKs hashed from the symbol. insiderTrades walks the complete daily bars in the range
 * and decides per day and per person whether a trade happens. It then derives the code, price,
 * size, holding and filing numbers from further hash keys, and returns trades sorted newest first.
 */
#include "insiders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "counter_random.h"
#include "market_engine.h"

namespace vask::market {
namespace {

constexpr const char* kFirstNames[] = {"James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda",
                                       "David", "Elizabeth", "William", "Susan", "Richard", "Jessica", "Thomas", "Sarah",
                                       "Daniel", "Karen", "Matthew", "Nancy", "Anthony", "Lisa", "Mark", "Sandra",
                                       "Steven", "Ashley", "Andrew", "Emily", "Kenneth", "Michelle", "Priya", "Wei"};
constexpr const char* kLastNames[] = {"Harrington", "Okafor", "Lindqvist", "Moreau", "Castellanos", "Whitfield",
                                      "Nakamura", "Brennan", "Achterberg", "Delacroix", "Fairbanks", "Kowalczyk",
                                      "Ramaswamy", "Thornton", "Vasquez", "Albrecht", "Halvorsen", "Prescott",
                                      "Osei", "Sandoval", "Whitmore", "Yamada", "Eriksen", "Galloway"};
constexpr const char* kOfficerTitles[] = {"Chief Executive Officer", "Chief Financial Officer", "Chief Operating Officer",
                                          "General Counsel"};
constexpr int kDirectors = 4;

// Trading rates per session: officers sell on plans; directors trade rarely and buy more often.
constexpr double kOfficerRate = 0.018;
constexpr double kDirectorRate = 0.006;
constexpr double kClusterRate = 0.003;

// Keeps only the low ten digits, zero-padded: 1234567 becomes "0001234567".
std::string tenDigits(std::uint64_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010llu", static_cast<unsigned long long>(n % 10000000000ull));
  return buf;
}

// At least one share, so a very large price still gives a non-empty trade.
double roundShares(double v) { return std::max(1.0, std::round(v)); }

}  // namespace

bool filesWithSec(const Asset& asset) {
  return asset.assetClass == AssetClass::Equity && asset.region == Region::UnitedStates && asset.venue != nullptr;
}

std::string companyCik(const Asset& asset) {
  if (!filesWithSec(asset)) return {};
  // Company CIKs fall in 1000000..1899999 and depend on the symbol only.
  return tenDigits(1000000 + hashText("cik:" + asset.symbol) % 900000);
}

std::vector<Insider> insidersOf(const Asset& asset) {
  std::vector<Insider> out;
  if (!filesWithSec(asset)) return out;
  const std::uint64_t key = hashText("insiders:" + asset.symbol);
  const int people = static_cast<int>(std::size(kOfficerTitles)) + kDirectors;
  for (int i = 0; i < people; ++i) {
    Insider p;
    const std::uint64_t h = hashKey(key, static_cast<std::uint64_t>(i));
    p.name = std::string(kFirstNames[h % std::size(kFirstNames)]) + " " +
             kLastNames[(h >> 20) % std::size(kLastNames)];
    // Index order matters: the first four people take the officer titles in list order, and the
    // rest are directors.
    p.officer = i < static_cast<int>(std::size(kOfficerTitles));
    p.title = p.officer ? kOfficerTitles[i] : "Director";
    p.cik = tenDigits(1500000 + hashKey(h, 7) % 400000);
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<InsiderTrade> insiderTrades(const MarketEngine& market, const Asset& asset, CivilDay from, CivilDay to,
                                        std::int64_t atMs) {
  std::vector<InsiderTrade> out;
  if (!filesWithSec(asset) || to < from) return out;
  const auto people = insidersOf(asset);
  const std::uint64_t key = hashKey(market.seed(), hashText("insider-trades:" + asset.symbol));
  const CivilDay today = utcDayOf(atMs);
  // A company's insiders deal in sizes that fit its market value.
  const double scale = std::clamp(std::sqrt(asset.sharesOutstanding * asset.basePrice / 1e11), 0.1, 4.0);
  const auto bars = market.dailyBarsAt(asset, from, std::min(to, today), atMs);
  for (const Bar& bar : bars) {
    // The running session's incomplete bar is skipped, so trades appear only for finished
    // sessions.
    if (!bar.complete) continue;
    const std::uint64_t dayKey = hashKey(key, static_cast<std::uint64_t>(bar.date));
    const bool cluster = uniform01(hashKey(dayKey, 1)) < kClusterRate;
    // Insiders buy after falls: a cluster's direction follows the day.
    const bool clusterBuys = bar.close < bar.open;
    for (std::size_t i = 0; i < people.size(); ++i) {
      const Insider& who = people[i];
      const std::uint64_t h = hashKey(dayKey, 100 + i);
      const double u = uniform01(h);
      // In a cluster, the officers at even indices and every director trade together, all in the
      // day's direction; other officers still trade at their own rate.
      const bool inCluster = cluster && (i % 2 == 0 || !who.officer);
      // Outside clusters an officer trades on about 1.8 percent of sessions and a director on
      // about 0.6 percent.
      if (!inCluster && u >= (who.officer ? kOfficerRate : kDirectorRate)) continue;
      char code = 'S';
      if (inCluster) code = clusterBuys ? 'P' : 'S';
      else if (who.officer) code = uniform01(hashKey(h, 2)) < 0.25 ? 'A' : uniform01(hashKey(h, 3)) < 0.2 ? 'D' : 'S';
      else code = uniform01(hashKey(h, 2)) < 0.45 ? 'P' : 'S';

      InsiderTrade t;
      t.asset = &asset;
      t.insider = who;
      t.date = bar.date;
      t.filedDate = addBusinessDays(bar.date, 1 + static_cast<int>(hashKey(h, 4) % 2));
      // Filing is one or two business days after the trade; trades not yet filed by today are left
      // out and appear once their filing date arrives.
      if (t.filedDate > today) continue;
      t.code = code;
      // Anywhere inside the session's range, on the tick.
      const double f = uniform01(hashKey(h, 5));
      t.price = std::clamp(roundTo(bar.low + f * (bar.high - bar.low), asset.priceDecimals), bar.low, bar.high);
      // Median size is 2e6 dollars for officers and 4e5 for directors, times scale, with a
      // lognormal spread; e.g. scale 1 at price 50 gives about 40000 officer shares.
      const double dollars = (who.officer ? 2.0e6 : 4.0e5) * scale * std::exp(0.8 * standardNormal(hashKey(h, 6)));
      t.shares = roundShares(dollars / t.price);
      t.value = std::round(t.shares * t.price * 100) / 100;
      // What remains is several times the trade: insiders rarely sell out.
      const double holding = std::max((who.officer ? 4e-5 : 5e-6) * asset.sharesOutstanding, 3 * t.shares) *
                              (0.5 + uniform01(hashKey(h, 8)));
      // Purchases and awards add the traded shares to the holding; sales and dispositions leave
      // the holding as drawn.
      t.sharesOwnedAfter = roundShares(holding + ((code == 'P' || code == 'A') ? t.shares : 0));
      char acc[32];
      // The accession number joins the insider's CIK, the two-digit filing year and six hashed
      // digits; the id appends "-1".
      std::snprintf(acc, sizeof acc, "%s-%02d-%06llu", who.cik.c_str(), civilFromDays(t.filedDate).year % 100,
                    static_cast<unsigned long long>(hashKey(h, 9) % 1000000));
      t.accessionNo = acc;
      t.id = t.accessionNo + "-1";
      out.push_back(std::move(t));
    }
  }
  // Stable, so trades of the same date and name keep the order they were generated in.
  std::stable_sort(out.begin(), out.end(), [](const InsiderTrade& a, const InsiderTrade& b) {
    return a.date != b.date ? a.date > b.date : a.insider.name < b.insider.name;
  });
  return out;
}

}  // namespace vask::market
