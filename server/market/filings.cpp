/*
 * Builds a company's SEC filings for a date window from its earnings calendar, a yearly February
 * ownership amendment and its insiders' trades, so the same inputs give the same documents.
 * filingsOf collects them through the add lambda, which drops any filing dated outside [from, to]
 * and stamps it with a number from accession. It then sorts the filings newest first.
 * filingIndexPath maps a filing to its archive path. findFiling reads the year out of an accession
 * number and searches only that year's filings.
 */
#include "filings.h"

#include <algorithm>
#include <cstdio>

#include "counter_random.h"
#include "earnings.h"
#include "insiders.h"
#include "market_engine.h"

namespace vask::market {
namespace {

// The format is filer CIK, a two-digit filing year, then six digits hashed from the filer, the day
// and a salt. filingsOf salts with the form name, so forms from the same filer on the same day
// draw separate numbers.
std::string accession(const std::string& filerCik, CivilDay filed, std::uint64_t salt) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s-%02d-%06llu", filerCik.c_str(), civilFromDays(filed).year % 100,
                static_cast<unsigned long long>(hashKey(hashText(filerCik), static_cast<std::uint64_t>(filed), salt) % 1000000));
  return buf;
}

}  // namespace

std::vector<Filing> filingsOf(const MarketEngine& market, const Asset& asset, CivilDay from, CivilDay to,
                              std::int64_t atMs) {
  std::vector<Filing> out;
  if (!filesWithSec(asset)) return out;
  const CivilDay today = utcDayOf(atMs);
  // Days after the UTC day of atMs are cut off, so nothing shows before it is filed.
  to = std::min(to, today);
  if (to < from) return out;
  const std::string cik = companyCik(asset);
  const bool foreign = asset.country != "United States";
  const std::uint64_t key = hashText("filings:" + asset.symbol);
  auto add = [&](std::string form, std::string description, CivilDay filed, std::optional<CivilDay> report,
                 std::string filer, const std::string& filerCik) {
    if (filed < from || filed > to) return;
    Filing f{std::move(form), std::move(description), filed, report, accession(filerCik, filed, hashText(form)), cik,
             std::move(filer)};
    out.push_back(std::move(f));
  };

  // Results and the reports that follow them; annual reports also bring the proxy.
  for (const EarningsReport& r : earningsBetween(asset, from - 120, to)) {
    // Earnings are read from 120 days before from, because the 10-K, the proxy or the 20-F that
    // follows earlier results can land inside the window. A Q4 period marks the annual report.
    const bool annual = r.fiscalPeriod.starts_with("Q4");
    // Foreign issuers report results on a 6-K instead of an 8-K and file no 10-Q.
    add(foreign ? "6-K" : "8-K", "Current report: results of operations for " + r.fiscalPeriod, r.date, r.date,
        asset.name, cik);
    if (foreign) {
      // substr(3) drops "Q4 " and leaves the year.
      if (annual) add("20-F", "Annual report for " + r.fiscalPeriod.substr(3), addBusinessDays(r.date, 30), r.quarterEnd, asset.name, cik);
      continue;
    }
    if (annual) {
      // The 10-K lag is 10 to 19 business days, fixed per company by its key. The proxy follows 25
      // business days after the 10-K.
      const CivilDay tenK = addBusinessDays(r.date, 10 + static_cast<int>(hashKey(key, 1) % 10));
      add("10-K", "Annual report for fiscal " + r.fiscalPeriod.substr(3), tenK, r.quarterEnd, asset.name, cik);
      add("DEF 14A", "Definitive proxy statement", addBusinessDays(tenK, 25), std::nullopt, asset.name, cik);
    } else {
      // The 10-Q follows the results by 1 to 4 business days, again fixed per company.
      add("10-Q", "Quarterly report for " + r.fiscalPeriod, addBusinessDays(r.date, 1 + static_cast<int>(hashKey(key, 2) % 4)),
          r.quarterEnd, asset.name, cik);
    }
  }
  // Large holders confirm their stakes every February.
  for (int year = civilFromDays(from).year; year <= civilFromDays(to).year; ++year) {
    // Filed on 5 February plus 0 to 5 business days, varying by year, and reporting holdings as of
    // the previous year-end.
    const CivilDay filed = addBusinessDays(daysFromCivil(year, 2, 5), static_cast<int>(hashKey(key, year) % 6));
    add("SC 13G/A", "Amended statement of beneficial ownership by a passive investor", filed, daysFromCivil(year - 1, 12, 31),
        "Meridian Index Advisors", "0000102909");
  }
  // One Form 4 per insider trade.
  for (const InsiderTrade& t : insiderTrades(market, asset, from - 5, to, atMs)) {
    // Trades are fetched from five days before from because a Form 4 is filed after the trade; the
    // filter uses the filing date.
    if (t.filedDate < from || t.filedDate > to) continue;
    out.push_back({"4", "Statement of changes in beneficial ownership: " + t.insider.name + " (" + t.insider.title + ")",
                   t.filedDate, t.date, t.accessionNo, cik, t.insider.name});
  }
  // Newest first; on the same day, the higher accession number comes first.
  std::stable_sort(out.begin(), out.end(), [](const Filing& a, const Filing& b) {
    return a.filedDate != b.filedDate ? a.filedDate > b.filedDate : a.accessionNo > b.accessionNo;
  });
  return out;
}

std::string filingIndexPath(const Filing& f) {
  std::string folder;
  for (char c : f.accessionNo)
    if (c != '-') folder.push_back(c);
  // The path uses the CIK without leading zeros: "0001234567" becomes "1234567", and an all-zero
  // CIK becomes "0".
  const std::size_t nonZero = f.cik.find_first_not_of('0');
  const std::string cik = nonZero == std::string::npos ? "0" : f.cik.substr(nonZero);
  return "/Archives/edgar/data/" + cik + "/" + folder + "/" + f.accessionNo + "-index.htm";
}

std::optional<Filing> findFiling(const MarketEngine& market, const Asset& asset, const std::string& accessionNo,
                                 std::int64_t atMs) {
  // Accession numbers carry their filing year: search that year.
  if (accessionNo.size() != 20) return std::nullopt;
  // In "0001234567-26-000123", characters 11 and 12 are "26", read as 2026.
  const int yy = std::atoi(accessionNo.substr(11, 2).c_str());
  const int year = 2000 + yy;
  // The whole calendar year is rebuilt and scanned for an exact match.
  for (const Filing& f : filingsOf(market, asset, daysFromCivil(year, 1, 1), daysFromCivil(year, 12, 31), atMs))
    if (f.accessionNo == accessionNo) return f;
  return std::nullopt;
}

}  // namespace vask::market
