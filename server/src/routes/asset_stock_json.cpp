/*
 * Builds the JSON bodies of a stock's company routes from the market engine at one instant `atMs`.
 * `fundamentalsJson` reads the quote and technical summary. For assets with fundamentals, it then
 * sums up to four reported quarters into trailing figures, derives valuation ratios from them and
 * the price, and emits each period through `periodJson`. `periodJson` reads its metric values and
 * provenance from the `kSources` table, and fetches each value with `metricOf` by the table's
 * metric name, so the two must name the same metrics. `earningsJson` lists reported and upcoming
 * quarters, while `ratingsJson`, `politicianTradeJson` and `transcriptJson` each map one record to
 * its wire fields.
 */
#include "routes/asset_stock_json.h"

#include <cmath>

#include "market/civil_time.h"
#include "market/history.h"
#include "market/price_model.h"
#include "market/technicals.h"

namespace vask::routes {

namespace mk = vask::market;
using nlohmann::json;

namespace {

// Gives null for zero, negative, NaN or infinite input. Callers pass 0 when a ratio cannot be
// formed (for example eps <= 0), so such a ratio reaches the client as null rather than 0.
json positiveOrNull(double v, int decimals = 2) { return v > 0 && std::isfinite(v) ? json(mk::roundTo(v, decimals)) : json(nullptr); }
json finiteOrNull(double v, int decimals = 2) { return std::isfinite(v) ? json(mk::roundTo(v, decimals)) : json(nullptr); }

// Where each metric of a period comes from: its statement, source field and unit.
struct MetricSource {
  // Key of the value in the period JSON, key inside its statement's evidence fields, and the name
  // `metricOf` looks up.
  const char* metric;
  const char* sourceField;
  // Selects which evidence block (income, cashFlow or balance) lists this metric.
  enum Statement { Income, CashFlow, Balance } statement;
  // Marks per-share figures, whose unit becomes the currency followed by "/share" instead of the
  // bare currency.
  bool perShare;
};
// Fourteen metrics. Each one appears once as a value in a period and once in its statement's
// evidence fields, so adding a metric here needs a matching branch in `metricOf`.
constexpr MetricSource kSources[] = {
    {"revenue", "Revenues", MetricSource::Income, false},
    {"grossProfit", "GrossProfit", MetricSource::Income, false},
    {"operatingIncome", "OperatingIncomeLoss", MetricSource::Income, false},
    {"ebitda", "EBITDA", MetricSource::Income, false},
    {"netIncome", "NetIncomeLoss", MetricSource::Income, false},
    {"basicEps", "EarningsPerShareBasic", MetricSource::Income, true},
    {"dilutedEps", "EarningsPerShareDiluted", MetricSource::Income, true},
    {"totalAssets", "Assets", MetricSource::Balance, false},
    {"totalLiabilities", "Liabilities", MetricSource::Balance, false},
    {"totalEquity", "StockholdersEquity", MetricSource::Balance, false},
    {"longTermDebt", "LongTermDebtNoncurrent", MetricSource::Balance, false},
    {"cashAndEquivalents", "CashAndCashEquivalentsAtCarryingValue", MetricSource::Balance, false},
    {"operatingCashFlow", "NetCashProvidedByUsedInOperatingActivities", MetricSource::CashFlow, false},
    {"freeCashFlow", "FreeCashFlow", MetricSource::CashFlow, false},
};

// Maps a metric name to its field by string comparison. Any name not matched above falls through
// to `freeCashFlow`, so an unknown name silently reads free cash flow instead of failing.
double metricOf(const mk::QuarterFigures& q, std::string_view m) {
  if (m == "revenue") return q.revenue;
  if (m == "grossProfit") return q.grossProfit;
  if (m == "operatingIncome") return q.operatingIncome;
  if (m == "ebitda") return q.ebitda;
  if (m == "netIncome") return q.netIncome;
  if (m == "basicEps") return q.basicEps;
  if (m == "dilutedEps") return q.dilutedEps;
  if (m == "totalAssets") return q.totalAssets;
  if (m == "totalLiabilities") return q.totalLiabilities;
  if (m == "totalEquity") return q.totalEquity;
  if (m == "longTermDebt") return q.longTermDebt;
  if (m == "cashAndEquivalents") return q.cashAndEquivalents;
  if (m == "operatingCashFlow") return q.operatingCashFlow;
  return q.freeCashFlow;
}

json periodJson(const mk::Asset& a, const mk::QuarterFigures& q) {
  const std::string end = mk::isoDate(q.report.quarterEnd);
  const std::string begin = mk::isoDate(mk::shiftMonths(q.report.quarterEnd + 1, 3));
  // The period and its evidence carry `fiscalYear` as a string, whereas the earnings history rows
  // send it as a number.
  const std::string fy = std::to_string(q.fiscalYear);
  // Builds one statement's evidence block, listing only the `kSources` entries of that statement.
  // Balance blocks get a null `startDate` because a balance sheet describes a single date, not a
  // span.
  auto statement = [&](MetricSource::Statement which, bool balance) {
    json fields = json::object();
    for (const auto& s : kSources)
      if (s.statement == which)
        fields[s.metric] = {{"sourceField", s.sourceField}, {"unit", s.perShare ? a.currency + "/share" : a.currency}};
    return json{{"startDate", balance ? json(nullptr) : json(begin)},
                {"endDate", end},
                {"currency", a.currency},
                {"fiscalYear", fy},
                {"fields", std::move(fields)}};
  };
  json p = {{"period", q.report.fiscalPeriod}, {"endDate", end}, {"fiscalYear", fy}};
  // Values come straight from `metricOf`, unrounded, under the same names the evidence blocks use.
  for (const auto& s : kSources) p[s.metric] = metricOf(q, s.metric);
  // The basis strings are fixed labels sent with every period; nothing here computes them.
  p["evidence"] = {{"version", 1},
                   {"epsBasis", {{"basicEps", "basic"}, {"dilutedEps", "diluted"}}},
                   {"fcfBasis", "operating_minus_abs_capex"},
                   {"income", statement(MetricSource::Income, false)},
                   {"cashFlow", statement(MetricSource::CashFlow, false)},
                   {"balance", statement(MetricSource::Balance, true)}};
  return p;
}

}  // namespace

json fundamentalsJson(const mk::MarketEngine& market, const mk::Asset& a, std::int64_t atMs) {
  // Quote and technicals are both taken at `atMs`, so price-derived statistics and moving averages
  // refer to the same instant.
  const mk::Quote quote = market.quoteAt(a, atMs);
  const mk::TechnicalSummary tech = mk::technicalSummary(market, a, atMs);
  const double price = quote.price;
  // `currency` is null rather than an empty string when the asset has none, and `sma50`/`sma200`
  // are null when the summary lacks them.
  json keyStats = {{"currency", a.currency.empty() ? json(nullptr) : json(a.currency)},
                   {"currentPrice", price},
                   {"avgVolume", std::llround(quote.averageVolume)},
                   {"sma50", tech.sma50 ? json(mk::roundTo(*tech.sma50, 2)) : json(nullptr)},
                   {"sma200", tech.sma200 ? json(mk::roundTo(*tech.sma200, 2)) : json(nullptr)},
                   {"beta", mk::betaOf(a)}};
  // Without a positive share count, `marketCap` and `sharesOutstanding` are left out entirely
  // rather than sent as zero.
  if (a.sharesOutstanding > 0) {
    keyStats["marketCap"] = std::llround(price * a.sharesOutstanding);
    keyStats["sharesOutstanding"] = std::llround(a.sharesOutstanding);
  }
  json company = {{"name", a.name}, {"exchange", a.exchange}, {"currency", a.currency.empty() ? json(nullptr) : json(a.currency)}};
  if (!a.country.empty()) company["country"] = a.country;
  json financials = json::array(), dividends = json::array();

  if (mk::hasFundamentals(a)) {
    // Up to eight quarters. The code treats index 0 as the newest (its balance sheet feeds the
    // ratios) and index 4 as the same quarter one year earlier.
    const auto quarters = mk::reportedQuarters(market, a, atMs, 8);
    double revenue = 0, netIncome = 0, ebitda = 0, eps = 0, fcf = 0;
    // Trailing sums use at most the first four quarters. With fewer, the sums cover a shorter
    // span; for example, two quarters give a half-year total.
    const std::size_t ttm = std::min<std::size_t>(4, quarters.size());
    for (std::size_t i = 0; i < ttm; ++i) {
      revenue += quarters[i].revenue;
      netIncome += quarters[i].netIncome;
      ebitda += quarters[i].ebitda;
      eps += quarters[i].basicEps;
      fcf += quarters[i].freeCashFlow;
    }
    // Recomputed here without the share-count guard above. With no shares it is 0, so the
    // price-to-book and price-to-sales ratios below come out null through `positiveOrNull`.
    const double marketCap = price * a.sharesOutstanding;
    if (!quarters.empty()) {
      const auto& last = quarters.front();
      // Year-over-year basic EPS growth, for example newest 1.10 against year-ago 1.00 gives 0.10.
      // It defaults to 0.08 with fewer than five quarters or a non-positive year-ago EPS.
      const double growth = quarters.size() >= 5 && quarters[4].basicEps > 0 ? last.basicEps / quarters[4].basicEps - 1 : 0.08;
      // Growth is clamped to [-0.5, 1.0] only for the forward estimate. For example, trailing EPS
      // 4.00 with growth 0.10 gives 4.40, and a price of 88 then yields a forward P/E of 20.
      const double forwardEps = eps * (1 + std::clamp(growth, -0.5, 1.0));
      keyStats["peRatio"] = positiveOrNull(eps > 0 ? price / eps : 0);
      keyStats["forwardPe"] = positiveOrNull(forwardEps > 0 ? price / forwardEps : 0);
      // PEG divides P/E by growth in percent and uses the unclamped growth. For example, price 88
      // and EPS 4 give a P/E of 22, which divided by 10 gives 2.2.
      keyStats["pegRatio"] = positiveOrNull(eps > 0 && growth > 0 ? price / eps / (growth * 100) : 0);
      keyStats["pbRatio"] = positiveOrNull(last.totalEquity > 0 ? marketCap / last.totalEquity : 0);
      keyStats["priceToSales"] = positiveOrNull(revenue > 0 ? marketCap / revenue : 0);
      // Enterprise value adds the newest long-term debt to market cap and subtracts the newest
      // cash, then divides by trailing EBITDA.
      keyStats["evToEbitda"] =
          positiveOrNull(ebitda > 0 ? (marketCap + last.longTermDebt - last.cashAndEquivalents) / ebitda : 0);
      keyStats["ebitda"] = ebitda;
      keyStats["basicEps"] = mk::roundTo(eps, 2);
      keyStats["revenue"] = revenue;
      keyStats["netIncome"] = netIncome;
      // Return on equity in percent: trailing net income over the newest equity. It is NaN, and
      // therefore null, when equity is not positive.
      keyStats["roe"] = finiteOrNull(last.totalEquity > 0 ? netIncome / last.totalEquity * 100 : NAN);
      keyStats["roic"] = finiteOrNull(last.totalEquity + last.longTermDebt > 0
                                          ? netIncome / (last.totalEquity + last.longTermDebt) * 100
                                          : NAN);
      keyStats["debtToEquity"] = finiteOrNull(last.totalEquity > 0 ? last.longTermDebt / last.totalEquity : NAN);
      // Formula is 1.1 plus three times cash over liabilities, with liabilities floored at 1 to
      // avoid division by zero. For example, cash 20 and liabilities 60 give 2.1.
      keyStats["currentRatio"] = mk::roundTo(1.1 + last.cashAndEquivalents / std::max(last.totalLiabilities, 1.0) * 3, 2);
      // Free cash flow per share uses the trailing sum, while book value uses only the newest
      // quarter's equity.
      keyStats["fcfPerShare"] = mk::roundTo(fcf / a.sharesOutstanding, 2);
      keyStats["bookValue"] = mk::roundTo(last.totalEquity / a.sharesOutstanding, 2);
    }
    // Up to eight payments. The annual figure sums the first four, for example 0.24 × 4 = 0.96,
    // which at a price of 48 yields 2.0 percent.
    const auto paid = mk::dividendsOf(market, a, atMs, 8);
    double annual = 0;
    for (std::size_t i = 0; i < paid.size() && i < 4; ++i) annual += paid[i].amount;
    keyStats["annualDividend"] = mk::roundTo(annual, 4);
    keyStats["dividendYield"] = price > 0 ? mk::roundTo(annual / price * 100, 2) : 0.0;
    const mk::AnalystView view = mk::analystView(market, a);
    // The target price is added only when at least one analyst has rated the stock.
    if (view.total() > 0) keyStats["analystTargetPrice"] = view.targetConsensus;
    // One period per reported quarter, in the order `reportedQuarters` returned them.
    for (const auto& q : quarters) financials.push_back(periodJson(a, q));
    for (const auto& d : paid)
      dividends.push_back({{"exDate", mk::isoDate(d.exDate)}, {"payDate", mk::isoDate(d.payDate)},
                           {"amount", d.amount}, {"frequency", d.frequency}});
    const mk::CompanyProfile p = mk::companyProfile(a);
    company["industry"] = a.industry;
    company["sector"] = a.sector;
    if (!p.ceo.empty()) company["ceo"] = p.ceo;
    company["totalEmployees"] = p.employees;
    // The address is added only when the profile has a city, and always pairs the city with the
    // state.
    if (!p.city.empty()) company["address"] = {{"city", p.city}, {"state", p.state}};
    company["ipoDate"] = p.ipoDate;
    company["isin"] = p.isin;
    company["homepage"] = p.homepage;
    company["description"] = p.description;
  } else {
    company["description"] = a.name + " is a " + std::string(mk::className(a.assetClass)) +
                             "; company statements do not apply to it.";
    if (!a.category.empty()) company["category"] = a.category;
  }
  // `cachedAt` is the instant the figures were computed for, not the time the response is sent.
  return {{"symbol", a.symbol},
          {"currency", a.currency.empty() ? json(nullptr) : json(a.currency)},
          {"cachedAt", mk::isoTimestamp(atMs)},
          {"keyStats", std::move(keyStats)},
          {"company", std::move(company)},
          {"financials", std::move(financials)},
          {"dividends", std::move(dividends)}};
}

// History rows expose actual EPS and revenue but leave the EPS estimate null, and their evidence
// records that estimate as withheld.
json earningsJson(const mk::MarketEngine& market, const mk::Asset& a, std::int64_t atMs) {
  json history = json::array();
  for (const auto& q : mk::reportedQuarters(market, a, atMs, 8)) {
    history.push_back(
        {{"date", mk::isoDate(q.report.date)},
         {"time", q.report.beforeOpen ? "bmo" : "amc"},
         {"fiscalPeriod", "Q" + std::to_string(q.quarter)},
         {"fiscalYear", q.fiscalYear},
         {"epsActual", q.basicEps},
         {"revenueActual", q.revenue},
         {"epsEstimate", nullptr},
         {"evidence",
          {{"version", 1},
           {"source", "income_statement"},
           {"periodEnd", mk::isoDate(q.report.quarterEnd)},
           {"fiscalPeriod", "Q" + std::to_string(q.quarter)},
           {"fiscalYear", std::to_string(q.fiscalYear)},
           {"currency", a.currency},
           {"epsActual", {{"status", "available"}, {"basis", "basic"}}},
           {"revenueActual", {{"status", "available"}}},
           {"epsEstimate", {{"status", "withheld_not_comparable"}}}}}});
  }
  json next = nullptr;
  // `nextEarnings` stays null when the engine has no upcoming quarter for the asset.
  if (const auto q = mk::nextQuarter(market, a, atMs)) {
    next = {{"date", mk::isoDate(q->report.date)},
            {"time", q->report.beforeOpen ? "bmo" : "amc"},
            {"fiscalPeriod", "Q" + std::to_string(q->quarter)},
            {"fiscalYear", q->fiscalYear},
            {"epsEstimate", q->epsEstimate},
            {"revenueEstimate", q->revenueEstimate},
            {"evidence",
             {{"version", 1},
              {"source", "earnings_calendar"},
              {"scheduledReportDate", mk::isoDate(q->report.date)},
              {"fiscalPeriod", "Q" + std::to_string(q->quarter)},
              {"fiscalYear", std::to_string(q->fiscalYear)},
              {"epsEstimate", {{"status", "available"}}},
              {"revenueEstimate", {{"status", "available"}}}}}};
  }
  return {{"symbol", a.symbol}, {"history", std::move(history)}, {"nextEarnings", std::move(next)}};
}

json ratingsJson(const mk::Asset& a, const mk::AnalystView& v) {
  json out = {{"symbol", a.symbol},
              {"ratings",
               {{"totalAnalysts", v.total()},
                {"strongBuy", v.strongBuy},
                {"buy", v.buy},
                {"hold", v.hold},
                {"sell", v.sell},
                {"strongSell", v.strongSell}}}};
  // With no analysts, the counts are still sent (all zero presumably), but the price target and
  // consensus are null and the function returns early.
  if (v.total() == 0) {
    out["priceTarget"] = nullptr;
    out["consensus"] = nullptr;
    return out;
  }
  out["priceTarget"] = {{"high", v.targetHigh}, {"low", v.targetLow}, {"consensus", v.targetConsensus}, {"median", v.targetMedian}};
  out["consensus"] = v.consensus();
  return out;
}

json politicianTradeJson(const mk::PoliticianTrade& t) {
  // Dates go out as ISO dates; the other fields pass through unchanged.
  return {{"officialName", t.officialName},
          {"party", t.party},
          {"chamber", t.chamber},
          {"transactionType", t.transactionType},
          {"amount", t.amount},
          {"transactionDate", mk::isoDate(t.transactionDate)},
          {"disclosureDate", mk::isoDate(t.disclosureDate)}};
}

json transcriptJson(const mk::Transcript& t) {
  return {{"year", t.year}, {"quarter", t.quarter}, {"date", mk::isoDate(t.date)}, {"excerpt", t.excerpt}, {"content", t.content}};
}

}  // namespace vask::routes
