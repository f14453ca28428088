// A company's reported figures, stable per symbol: quarterly statements (one
// per reported quarter of the earnings calendar), dividends, analysts' views,
// congressional trades and earnings-call transcripts. Sizes follow the
// company's reference market value and sector, so a megacap reports megacap
// revenue; prices only enter where a figure is a ratio to the live price.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asset.h"
#include "civil_time.h"
#include "earnings.h"

namespace vask::market {

class MarketEngine;

struct QuarterFigures {
  EarningsReport report;  // quarter end, "Q3 2026", report date
  int fiscalYear = 0;
  int quarter = 0;  // 1..4
  double revenue = 0, grossProfit = 0, operatingIncome = 0, ebitda = 0, netIncome = 0;
  double basicEps = 0, dilutedEps = 0;
  double totalAssets = 0, totalLiabilities = 0, totalEquity = 0, longTermDebt = 0, cashAndEquivalents = 0;
  double operatingCashFlow = 0, freeCashFlow = 0;
  double epsEstimate = 0, revenueEstimate = 0;  // the consensus before the report
};

// Whether the asset has company fundamentals (operating companies; not funds or indices).
bool hasFundamentals(const Asset& asset);
// The last `count` quarters reported by atMs, newest first.
std::vector<QuarterFigures> reportedQuarters(const MarketEngine& market, const Asset& asset, std::int64_t atMs,
                                             std::size_t count);
// The next report after atMs with its consensus estimates; nullopt for assets without results.
std::optional<QuarterFigures> nextQuarter(const MarketEngine& market, const Asset& asset, std::int64_t atMs);

struct Dividend {
  CivilDay exDate = 0;
  CivilDay payDate = 0;
  double amount = 0;
  int frequency = 4;
};
// Dividends with an ex-date up to atMs, newest first (none for companies that do not pay).
std::vector<Dividend> dividendsOf(const MarketEngine& market, const Asset& asset, std::int64_t atMs, std::size_t count);

struct CompanyProfile {
  std::string ceo;
  long employees = 0;
  std::string city, state;
  std::string ipoDate;
  std::string isin;
  std::string homepage;
  std::string description;
};
CompanyProfile companyProfile(const Asset& asset);

struct AnalystView {
  int strongBuy = 0, buy = 0, hold = 0, sell = 0, strongSell = 0;
  double targetHigh = 0, targetLow = 0, targetConsensus = 0, targetMedian = 0;
  int total() const { return strongBuy + buy + hold + sell + strongSell; }
  std::string consensus() const;  // "Strong Buy" ... "Strong Sell"
};
// Analysts' ratings and price targets; no analysts for funds and indices.
AnalystView analystView(const MarketEngine& market, const Asset& asset);

struct PoliticianTrade {
  std::string officialName;
  std::string party;    // Democrat, Republican, Independent
  std::string chamber;  // House, Senate
  std::string transactionType;  // Purchase, Sale
  std::string amount;   // a disclosure band: "$1,001 - $15,000"
  CivilDay transactionDate = 0;
  CivilDay disclosureDate = 0;
};
// Trades disclosed by atMs over the past year, newest first (US companies only).
std::vector<PoliticianTrade> politicianTrades(const MarketEngine& market, const Asset& asset, std::int64_t atMs,
                                              std::size_t count);

struct Transcript {
  int year = 0;
  int quarter = 0;
  CivilDay date = 0;
  std::string excerpt;
  std::string content;
};
// Calls of the reported quarters, newest first.
std::vector<Transcript> transcriptsOf(const MarketEngine& market, const Asset& asset, std::int64_t atMs,
                                      std::size_t count);

// Market beta from the asset's volatility and its loading on its region's market.
double betaOf(const Asset& asset);

}  // namespace vask::market
