/*
 * Derives a listed company's statements, dividends, profile, analyst ratings, congressional
 * trades, call transcripts and beta from its asset data and hashes of its symbol, mixed with the
 * market seed where one is used, so each figure repeats for the same inputs. Quarterly figures
 * follow the earnings calendar: reportedQuarters keeps the reports already public at atMs, and
 * figuresOf sizes each quarter from the reference value over the sector's price-to-sales.
 * dividendsOf and transcriptsOf build on reportedQuarters, and nextQuarter uses both it and the
 * calendar.
 */
#include "fundamentals.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "counter_random.h"
#include "insiders.h"
#include "market_engine.h"
#include "price_model.h"

namespace vask::market {
namespace {

// Margins are fractions of revenue.
struct SectorShape {
  double priceToSales;  // reference market value over annual revenue
  double grossMargin;
  double operatingMargin;
  double netMargin;
  double payout;        // share of profit paid out; 0 for companies that keep it
};

SectorShape shapeOf(const Asset& a) {
  static const std::map<std::string, SectorShape> kShapes = {
      {"Technology", {7.0, 0.60, 0.30, 0.24, 0.15}},
      {"Communication Services", {4.5, 0.55, 0.25, 0.19, 0.10}},
      {"Consumer Cyclical", {2.2, 0.35, 0.10, 0.07, 0.10}},
      {"Consumer Defensive", {1.6, 0.35, 0.12, 0.09, 0.55}},
      {"Financial Services", {3.0, 0.90, 0.35, 0.25, 0.30}},
      {"Healthcare", {3.5, 0.65, 0.20, 0.14, 0.40}},
      {"Energy", {1.3, 0.35, 0.15, 0.10, 0.40}},
      {"Industrials", {2.2, 0.32, 0.13, 0.09, 0.35}},
      {"Utilities", {2.5, 0.45, 0.22, 0.12, 0.65}},
      {"Real Estate", {7.0, 0.60, 0.35, 0.20, 0.80}},
      {"Basic Materials", {1.8, 0.30, 0.14, 0.09, 0.40}},
  };
  const auto it = kShapes.find(a.sector);
  // An unknown or empty sector gets a middle-of-the-road shape.
  return it == kShapes.end() ? SectorShape{2.5, 0.40, 0.15, 0.10, 0.25} : it->second;
}

// Mixing in the seed changes every figure when the seed changes, and `what` keeps separate
// streams, such as growth and balance, apart.
std::uint64_t keyOf(const MarketEngine& market, const Asset& a, std::string_view what) {
  return hashKey(market.seed(), hashText(std::string(what) + ":" + a.symbol));
}

// Shares times base price serve as the company's market value at its reference price.
double referenceValue(const Asset& a) { return a.sharesOutstanding * a.basePrice; }

// Figures are rounded as statements report them: money to the unit, EPS to the cent.
double whole(double v) { return std::round(v); }
double cents(double v) { return std::round(v * 100) / 100; }

QuarterFigures figuresOf(const MarketEngine& market, const Asset& a, const EarningsReport& r) {
  QuarterFigures q;
  q.report = r;
  const YearMonthDay end = civilFromDays(r.quarterEnd);
  q.fiscalYear = end.year;
  q.quarter = static_cast<int>((end.month - 1) / 3) + 1;
  const SectorShape s = shapeOf(a);
  // Keyed by the quarter end, so each quarter has its own noise, and that noise repeats on every
  // call.
  const std::uint64_t key = hashKey(keyOf(market, a, "fundamentals"), static_cast<std::uint64_t>(r.quarterEnd));
  // Revenue grows a few percent a year from the reference level, with a quarter's noise.
  const double growth = 0.02 + 0.10 * uniform01(hashKey(keyOf(market, a, "growth"), 1));
  // Years are counted from mid-2025 and are negative for earlier quarters, so revenue also
  // compounds backwards. For example, a value of 100e9 in Technology (P/S 7) gives 14.29e9 a year,
  // or 3.57e9 a quarter, and about 3.79e9 in Q4 with the +6% season.
  const double years = (r.quarterEnd - daysFromCivil(2025, 6, 30)) / 365.25;
  const double annual = referenceValue(a) / s.priceToSales * std::pow(1 + growth, years);
  const double noise = 1 + 0.03 * normalAt(key, 1);
  const double seasonal = 1 + (q.quarter == 4 ? 0.06 : q.quarter == 1 ? -0.04 : 0.0);
  q.revenue = whole(annual / 4 * noise * seasonal);
  // One shift moves gross, operating and net margins together (net at 0.8 of it), which keeps them
  // consistent.
  const double marginShift = 0.02 * normalAt(key, 2);
  // Only the gross margin is clamped, to 5..95%; the operating and net margins can go negative.
  q.grossProfit = whole(q.revenue * std::clamp(s.grossMargin + marginShift, 0.05, 0.95));
  q.operatingIncome = whole(q.revenue * (s.operatingMargin + marginShift));
  q.ebitda = whole(q.operatingIncome + q.revenue * 0.05);
  q.netIncome = whole(q.revenue * (s.netMargin + marginShift * 0.8));
  const double shares = a.sharesOutstanding;
  q.basicEps = cents(q.netIncome / shares);
  // Dilution adds 0.8% to the share count, so diluted EPS is slightly below basic.
  q.dilutedEps = cents(q.netIncome / (shares * 1.008));
  q.totalAssets = whole(annual * (1.4 + 0.4 * uniform01(hashKey(keyOf(market, a, "balance"), 1))));
  q.totalEquity = whole(q.totalAssets * (0.35 + 0.25 * uniform01(hashKey(keyOf(market, a, "balance"), 2))));
  // Liabilities are derived as assets minus equity, so the balance sheet always balances.
  q.totalLiabilities = q.totalAssets - q.totalEquity;
  q.longTermDebt = whole(q.totalLiabilities * 0.45);
  q.cashAndEquivalents = whole(q.totalAssets * 0.12 * (1 + 0.1 * normalAt(key, 3)));
  q.operatingCashFlow = whole(q.netIncome * 1.25 + q.revenue * 0.02);
  // Free cash flow is operating cash flow less capital spending set at 5% of revenue.
  q.freeCashFlow = whole(q.operatingCashFlow - q.revenue * 0.05);
  // The consensus missed by a few percent either way.
  q.epsEstimate = cents(q.basicEps / (1 + 0.04 * normalAt(key, 4)));
  q.revenueEstimate = whole(q.revenue / (1 + 0.015 * normalAt(key, 5)));
  return q;
}

constexpr const char* kOfficialFirst[] = {"Avery", "Jordan", "Morgan", "Casey", "Riley", "Quinn", "Harper", "Rowan"};
constexpr const char* kOfficialLast[] = {"Calloway", "Brennan", "Hollis", "Vance", "Okoro", "Sandoval", "Pryce", "Ashdown"};
// Party is chosen by the official's number modulo five, so Democrat and Republican each fill two
// of the five slots.
constexpr const char* kParties[] = {"Democrat", "Republican", "Republican", "Democrat", "Independent"};
constexpr const char* kBands[] = {"$1,001 - $15,000", "$15,001 - $50,000", "$50,001 - $100,000", "$100,001 - $250,000",
                                  "$250,001 - $500,000"};

std::string isinOf(const Asset& a) {
  // Country code and a nine-digit number with the ISIN check digit (Luhn over the digits).
  const std::string country = a.region == Region::UnitedStates ? "US" : "XS";
  // The number lies in 100000000..999999999, so it always has nine digits.
  std::string body = country + std::to_string(100000000 + hashText("isin:" + a.symbol) % 900000000);
  std::string digits;
  // Letters become two digits, A as 10 through Z as 35, so "US" becomes "3028".
  for (char c : body) digits += std::isdigit(static_cast<unsigned char>(c)) ? std::string(1, c) : std::to_string(c - 'A' + 10);
  int sum = 0;
  bool twice = true;
  // Doubling starts at the rightmost digit, because the check digit is appended after it.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, twice = !twice) {
    int d = *it - '0';
    if (twice) d *= 2;
    // d/10 + d%10 adds up the digits of a doubled value: 7 doubles to 14, which counts as 5.
    sum += d / 10 + d % 10;
  }
  // The check digit brings the sum up to a multiple of ten.
  return body + std::to_string((10 - sum % 10) % 10);
}

// Keeps lowercase letters and digits up to the first space, comma or period and drops other
// symbols: "Acme Corp." gives "acme", and an empty result gives "company".
std::string slug(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    else if (c == ' ' || c == ',' || c == '.') break;
  }
  return out.empty() ? "company" : out;
}

}  // namespace

bool hasFundamentals(const Asset& a) { return reportsEarnings(a) && a.sharesOutstanding > 0; }

std::vector<QuarterFigures> reportedQuarters(const MarketEngine& market, const Asset& a, std::int64_t atMs,
                                             std::size_t count) {
  std::vector<QuarterFigures> out;
  if (!hasFundamentals(a)) return out;
  const CivilDay today = localDateOf(a.venue->zone, atMs);
  // Allows about 92 days per quarter plus 120 days of reporting lag; for count 4 that is 488 days
  // back.
  auto reports = earningsBetween(a, today - static_cast<CivilDay>(count * 92 + 120), today);
  // A report counts once its session has begun (before the open) or ended (after the close).
  const TradingDay session = a.venue->sessionOn(today);
  // Reports run oldest first, so only trailing reports dated today can still be pending. A
  // before-open report counts from pre-open and an after-close report from the close.
  while (!reports.empty() && reports.back().date == today &&
         atMs < (reports.back().beforeOpen ? session.preOpenMs : session.closeMs))
    reports.pop_back();
  // The list is walked backwards, so the result is newest first and capped at count.
  for (auto it = reports.rbegin(); it != reports.rend() && out.size() < count; ++it)
    out.push_back(figuresOf(market, a, *it));
  return out;
}

std::optional<QuarterFigures> nextQuarter(const MarketEngine& market, const Asset& a, std::int64_t atMs) {
  if (!hasFundamentals(a)) return std::nullopt;
  const CivilDay today = localDateOf(a.venue->zone, atMs);
  // The next quarter is the first calendar report within 140 days whose quarter ends after the
  // latest published one. This skips a report from today that is already out.
  const auto done = reportedQuarters(market, a, atMs, 1);
  for (const auto& r : earningsBetween(a, today, today + 140))
    if (done.empty() || r.quarterEnd > done.front().report.quarterEnd) return figuresOf(market, a, r);
  return std::nullopt;
}

std::vector<Dividend> dividendsOf(const MarketEngine& market, const Asset& a, std::int64_t atMs, std::size_t count) {
  std::vector<Dividend> out;
  const SectorShape s = shapeOf(a);
  // Sectors with a payout of 0.12 or less (Communication Services, Consumer Cyclical) pay no
  // dividend; Technology, at 0.15, does.
  if (!hasFundamentals(a) || s.payout <= 0.12) return out;
  for (const auto& q : reportedQuarters(market, a, atMs, count)) {
    Dividend d;
    // Declared with the results, paid about a month later.
    d.exDate = addBusinessDays(q.report.date, 10);
    d.payDate = d.exDate + 21;
    // A loss quarter still pays on a floor of 0.01 EPS. For example, EPS of 2.00 with a Utilities
    // payout of 0.65 gives 1.30.
    d.amount = std::round(std::max(q.basicEps, 0.01) * s.payout * 10000) / 10000;
    // A dividend whose ex-date has not begun (UTC) is left out, so fewer than count may come back.
    if (startOfUtcDay(d.exDate) <= atMs) out.push_back(d);
  }
  return out;
}

CompanyProfile companyProfile(const Asset& a) {
  CompanyProfile p;
  const std::uint64_t key = hashText("profile:" + a.symbol);
  const auto people = insidersOf(a);
  // The first insider returned by insidersOf is taken as CEO.
  if (!people.empty()) p.ceo = people.front().name;
  // One employee per 2.5 million of reference value, scaled by 0.5 plus a uniform01 draw and
  // rounded to tens.
  p.employees = static_cast<long>(std::round(referenceValue(a) / 2.5e6 * (0.5 + uniform01(hashKey(key, 1))) / 10) * 10);
  static constexpr std::pair<const char*, const char*> kUsCities[] = {
      {"New York", "NY"}, {"San Jose", "CA"}, {"Austin", "TX"}, {"Seattle", "WA"}, {"Chicago", "IL"},
      {"Boston", "MA"},   {"Atlanta", "GA"},  {"Denver", "CO"}};
  // Companies outside the US get no city or state.
  if (a.region == Region::UnitedStates) {
    const auto& [city, state] = kUsCities[hashKey(key, 2) % std::size(kUsCities)];
    p.city = city;
    p.state = state;
  }
  // The IPO year falls in 1975..2019. Days stop at 28, so the date is valid in every month.
  const int ipoYear = 1975 + static_cast<int>(hashKey(key, 3) % 45);
  p.ipoDate = isoDate(daysFromCivil(ipoYear, 1 + static_cast<unsigned>(hashKey(key, 4) % 12), 1 + static_cast<unsigned>(hashKey(key, 5) % 28)));
  p.isin = isinOf(a);
  p.homepage = "https://www." + slug(a.shortName.empty() ? a.name : a.shortName) + ".example";
  p.description = a.name + " is a " + (a.industry.empty() ? "listed" : a.industry) + " company in the " +
                  (a.sector.empty() ? "equity" : a.sector) + " sector" + (a.country.empty() ? "" : ", based in " + a.country) +
                  ". Figures shown for it come from the Vask reference server's simulated market.";
  return p;
}

std::string AnalystView::consensus() const {
  const int n = total();
  // With no analysts there is no consensus, so the result is empty.
  if (n == 0) return "";
  // The mean rating runs from 1 (strong buy) to 5 (strong sell), with each band's cutoff halfway
  // between two ratings.
  const double score = (strongBuy * 1.0 + buy * 2.0 + hold * 3.0 + sell * 4.0 + strongSell * 5.0) / n;
  if (score < 1.5) return "Strong Buy";
  if (score < 2.5) return "Buy";
  if (score < 3.5) return "Hold";
  if (score < 4.5) return "Sell";
  return "Strong Sell";
}

AnalystView analystView(const MarketEngine& market, const Asset& a) {
  AnalystView v;
  if (!hasFundamentals(a)) return v;
  const std::uint64_t key = keyOf(market, a, "analysts");
  // The analyst count grows by eight per tenfold of value: a value of 1e11 gives 88 − 60 = 28
  // analysts.
  const int n = std::clamp(static_cast<int>(std::log10(std::max(referenceValue(a), 1e9)) * 8 - 60), 4, 55);
  const double lean = uniform01(hashKey(key, 1));  // 0 bearish .. 1 bullish
  // A higher lean moves weight from the sell ratings to the buy ratings, while hold stays fixed.
  const double weights[5] = {0.1 + 0.5 * lean, 0.2 + 0.3 * lean, 0.35, 0.15 * (1 - lean), 0.05 * (1 - lean)};
  double sum = 0;
  for (double w : weights) sum += w;
  int counts[5];
  int given = 0;
  for (int i = 0; i < 5; ++i) given += counts[i] = static_cast<int>(std::floor(n * weights[i] / sum));
  // Flooring loses a few analysts; they go to hold, so the counts add up to n.
  counts[2] += n - given;
  v.strongBuy = counts[0], v.buy = counts[1], v.hold = counts[2], v.sell = counts[3], v.strongSell = counts[4];
  // Targets around the reference level, leaning with the ratings.
  const double base = a.basePrice * (0.95 + 0.3 * lean);
  v.targetConsensus = roundTo(base, 2);
  v.targetMedian = roundTo(base * (1 + 0.02 * normalAt(key, 2)), 2);
  // The high target is 1.25..1.45 times base and the low target 0.55..0.7, so they stay on either
  // side of it.
  v.targetHigh = roundTo(base * (1.25 + 0.2 * uniform01(hashKey(key, 3))), 2);
  v.targetLow = roundTo(base * (0.7 - 0.15 * uniform01(hashKey(key, 4))), 2);
  return v;
}

std::vector<PoliticianTrade> politicianTrades(const MarketEngine& market, const Asset& a, std::int64_t atMs,
                                              std::size_t count) {
  std::vector<PoliticianTrade> out;
  if (!hasFundamentals(a) || a.region != Region::UnitedStates) return out;
  const CivilDay today = utcDayOf(atMs);
  const std::uint64_t key = keyOf(market, a, "congress");
  // Every seventh week or so a member trades the stock; disclosures follow within 45 days.
  for (CivilDay week = (today - 400) / 7; week <= today / 7; ++week) {
    const std::uint64_t h = hashKey(key, static_cast<std::uint64_t>(week));
    if (uniform01(h) > 0.15) continue;
    PoliticianTrade t;
    // The trade falls 0..4 days into the week, and its disclosure comes 5..44 days later.
    t.transactionDate = week * 7 + static_cast<CivilDay>(hashKey(h, 1) % 5);
    t.disclosureDate = t.transactionDate + 5 + static_cast<CivilDay>(hashKey(h, 2) % 40);
    // Only trades from the past year that have already been disclosed are kept.
    if (t.disclosureDate > today || t.transactionDate < today - 365) continue;
    // One of 16 officials; every fourth number is a senator.
    const std::uint64_t who = hashKey(h, 3) % 16;
    t.officialName = std::string(kOfficialFirst[who % std::size(kOfficialFirst)]) + " " + kOfficialLast[(who * 3 + 1) % std::size(kOfficialLast)];
    t.party = kParties[who % std::size(kParties)];
    t.chamber = who % 4 == 0 ? "Senate" : "House";
    t.transactionType = uniform01(hashKey(h, 4)) < 0.55 ? "Purchase" : "Sale";
    t.amount = kBands[hashKey(h, 5) % std::size(kBands)];
    out.push_back(t);
  }
  // Sorted newest disclosure first with name as the tie-break, then trimmed to count.
  std::sort(out.begin(), out.end(), [](const PoliticianTrade& x, const PoliticianTrade& y) {
    return x.disclosureDate != y.disclosureDate ? x.disclosureDate > y.disclosureDate : x.officialName < y.officialName;
  });
  if (out.size() > count) out.resize(count);
  return out;
}

std::vector<Transcript> transcriptsOf(const MarketEngine& market, const Asset& a, std::int64_t atMs, std::size_t count) {
  std::vector<Transcript> out;
  for (const auto& q : reportedQuarters(market, a, atMs, count)) {
    Transcript t;
    t.year = q.fiscalYear;
    t.quarter = q.quarter;
    t.date = q.report.date;
    // Without a known CEO, the speaker is the title.
    const std::string who = companyProfile(a).ceo.empty() ? "Chief Executive Officer" : companyProfile(a).ceo;
    const double revenueBn = q.revenue / 1e9;
    char figures[160];
    std::snprintf(figures, sizeof figures, "revenue of %.2f billion %s and earnings per share of %.2f", revenueBn,
                  a.currency.c_str(), q.basicEps);
    const bool beat = q.basicEps >= q.epsEstimate;
    t.excerpt = who + ": Thank you for joining the " + a.shortName + " call for the " + q.report.fiscalPeriod +
                " quarter. We reported " + figures + ".";
    t.content = "Operator: Good day, and welcome to the " + a.name + " " + q.report.fiscalPeriod +
                " earnings conference call.\n\n" + t.excerpt + " " +
                (beat ? "Results came in ahead of what the market expected, and demand held up across our main lines."
                      : "Results fell short of what the market expected, and we are working through softer demand.") +
                "\n\nChief Financial Officer: Gross profit was " + std::to_string(static_cast<long long>(q.grossProfit / 1e6)) +
                " million and operating cash flow " + std::to_string(static_cast<long long>(q.operatingCashFlow / 1e6)) +
                " million. We ended the quarter with " + std::to_string(static_cast<long long>(q.cashAndEquivalents / 1e6)) +
                " million in cash.\n\nOperator: That concludes today's call. This transcript is simulated by the Vask reference server.";
    out.push_back(std::move(t));
  }
  return out;
}

double betaOf(const Asset& a) {
  double loading = 0;
  for (const auto& f : a.factors)
    if (f.factor.starts_with("market:") || f.factor.starts_with("equity:")) loading = std::max(loading, f.weight);
  if (loading == 0) loading = 0.7;
  // Scales by volatility against a 16% market. For example, a loading of 1.0 with 24% volatility
  // gives a beta of 1.5.
  return roundTo(loading * a.annualVolatility / 0.16, 2);
}

}  // namespace vask::market
