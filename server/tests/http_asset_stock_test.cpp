// A stock's company data over HTTP: fundamentals agree with the quote and the
// technicals, earnings carry their evidence, other kinds are refused, and the
// fixtures hook stands in for a symbol's data.
#include <gtest/gtest.h>

#include <regex>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

void fixClock(TestServer& server) {
  ASSERT_EQ(server.post("/__test/clock", {{"mode", "fixed"}, {"at", "2026-03-11T19:30:00Z"}}).status, 200);
}

json getJson(TestServer& server, const std::string& path) {
  const Reply r = server.get(path);
  EXPECT_EQ(r.status, 200) << path << " " << r.body;
  return r.parsed();
}

// The fundamentals are read at the same instant as the quote, the technicals and the ratings, so
// the shared values must match exactly.
TEST(HttpAssetStockTest, FundamentalsAgreeWithTheQuoteAndTheTechnicals) {
  TestServer server;
  fixClock(server);
  const json f = getJson(server, "/stocks/fundamentals/AAPL");
  const json quote = getJson(server, "/stocks/quote/AAPL");
  const json tech = getJson(server, "/stocks/technical-summary?symbol=AAPL");
  const json& k = f["keyStats"];
  EXPECT_EQ(k["currentPrice"], quote["price"]);
  // Market cap must equal price times shares outstanding, within one dollar.
  EXPECT_NEAR(k["marketCap"].get<double>(), quote["price"].get<double>() * k["sharesOutstanding"].get<double>(), 1.0);
  EXPECT_EQ(k["sma50"], tech["sma"]["sma50"]);
  EXPECT_EQ(k["sma200"], tech["sma"]["sma200"]);
  EXPECT_GT(k["peRatio"].get<double>(), 0);
  // The key stats' target price is the consensus of the ratings route.
  EXPECT_EQ(k["analystTargetPrice"], getJson(server, "/stocks/AAPL/ratings")["priceTarget"]["consensus"]);

  // Eight statement periods are returned.
  ASSERT_EQ(f["financials"].size(), 8u);
  // "9999" sorts after any ISO date, so the first period always passes the newest-first check.
  std::string previous = "9999";
  for (const auto& p : f["financials"]) {
    const std::string end = p["endDate"];
    EXPECT_LT(end, previous);  // newest first
    previous = end;
    EXPECT_EQ(p["evidence"]["version"], 1);
    EXPECT_EQ(p["evidence"]["income"]["endDate"], end);
    EXPECT_EQ(p["evidence"]["income"]["fields"]["revenue"]["unit"], "USD");
    // A balance sheet is a point in time, so its startDate is null.
    EXPECT_TRUE(p["evidence"]["balance"]["startDate"].is_null());
    // A quarter starts three months before the day after its end, never after its end.
    const std::string start = p["evidence"]["income"]["startDate"];
    // Worked example: for an end of 2025-12-27, the start must be after 2024-12-27 and before
    // 2025-12-27.
    EXPECT_LT(start, end);
    EXPECT_GT(start, std::to_string(std::stoi(end.substr(0, 4)) - 1) + end.substr(4));  // within a year
    EXPECT_EQ(p["evidence"]["cashFlow"]["fields"]["freeCashFlow"]["sourceField"], "FreeCashFlow");
    EXPECT_GT(p["revenue"].get<double>(), p["netIncome"].get<double>());
  }
  EXPECT_EQ(f["company"]["name"], "Apple Inc.");
  EXPECT_TRUE(std::regex_match(f["company"]["isin"].get<std::string>(), std::regex("US[0-9]{10}")));
  EXPECT_EQ(f["company"]["homepage"].get<std::string>().rfind("https://", 0), 0u);

  // A fund: price statistics and identity, no statements.
  const json fund = getJson(server, "/stocks/fundamentals/SPY");
  // A fund has no statements and no P/E, but it still has price statistics.
  EXPECT_TRUE(fund["financials"].empty());
  EXPECT_TRUE(fund["keyStats"].contains("currentPrice"));
  EXPECT_FALSE(fund["keyStats"].contains("peRatio"));
}

TEST(HttpAssetStockTest, EarningsHistoryIsReportedAndTheNextDateIsAhead) {
  TestServer server;
  fixClock(server);
  const json e = getJson(server, "/stocks/MSFT/earnings");
  ASSERT_FALSE(e["history"].empty());
  for (const auto& row : e["history"]) {
    // Every history row is dated on or before the fixed day.
    EXPECT_LE(row["date"].get<std::string>(), "2026-03-11");
    EXPECT_EQ(row["evidence"]["source"], "income_statement");
    EXPECT_EQ(row["evidence"]["epsActual"]["status"], "available");
    EXPECT_TRUE(row["evidence"].contains("fiscalPeriod"));
    EXPECT_TRUE(row["evidence"].contains("fiscalYear"));
    // A quarter's period ends on or before the day it was reported.
    EXPECT_LE(row["evidence"]["periodEnd"].get<std::string>(), row["date"].get<std::string>());
  }
  // The next earnings entry is an object whose scheduled date lies after today and after the
  // newest reported row.
  ASSERT_TRUE(e["nextEarnings"].is_object());
  EXPECT_GT(e["nextEarnings"]["evidence"]["scheduledReportDate"].get<std::string>(), "2026-03-11");
  EXPECT_GT(e["nextEarnings"]["evidence"]["scheduledReportDate"].get<std::string>(),
            e["history"][0]["date"].get<std::string>());
  // Reported EPS is the fundamentals' basic EPS of the same quarter.
  const json f = getJson(server, "/stocks/fundamentals/MSFT");
  // Both lists are newest first, so their first rows describe the same quarter, and reported EPS
  // must equal its basic EPS.
  EXPECT_EQ(e["history"][0]["epsActual"], f["financials"][0]["basicEps"]);
  EXPECT_EQ(e["history"][0]["evidence"]["periodEnd"], f["financials"][0]["endDate"]);
}

TEST(HttpAssetStockTest, OtherSectionsAndTheirRefusals) {
  TestServer server;
  fixClock(server);
  const json ratings = getJson(server, "/stocks/NVDA/ratings")["ratings"];
  // totalAnalysts must equal the sum of the five rating buckets.
  EXPECT_EQ(ratings["totalAnalysts"].get<int>(), ratings["strongBuy"].get<int>() + ratings["buy"].get<int>() +
                                                     ratings["hold"].get<int>() + ratings["sell"].get<int>() +
                                                     ratings["strongSell"].get<int>());
  const json trades = getJson(server, "/stocks/AAPL/politician-trades?limit=5")["trades"];
  EXPECT_LE(trades.size(), 5u);
  for (const auto& t : trades) {
    // Each trade is either a purchase or a sale, dated on or before today.
    EXPECT_TRUE(t["transactionType"] == "Purchase" || t["transactionType"] == "Sale");
    EXPECT_LE(t["transactionDate"].get<std::string>(), "2026-03-11");
  }
  const json list = getJson(server, "/stocks/AAPL/transcripts")["transcripts"];
  ASSERT_EQ(list.size(), 4u);
  // The second transcript is fetched again by its year and quarter, and that single result must
  // carry the same content.
  const std::string one = "/stocks/AAPL/transcripts?year=" + std::to_string(list[1]["year"].get<int>()) +
                          "&quarter=" + std::to_string(list[1]["quarter"].get<int>());
  const json picked = getJson(server, one)["transcripts"];
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0]["content"], list[1]["content"]);

  const json filings = getJson(server, "/stocks/AAPL/filings?limit=20")["filings"];
  // With twenty filings requested, exactly twenty are returned.
  EXPECT_EQ(filings.size(), 20u);

  // Assets without company data are 404, and an unknown symbol is also 404. A markup symbol, a
  // non-numeric limit, a zero limit, a year without a quarter and quarter 5 are 400. A valid
  // quarter with no transcript is 404.
  const std::vector<std::pair<std::string, int>> refused = {
      {"/stocks/fundamentals/BTC-USD", 404},        {"/stocks/EURUSD/earnings", 404},
      {"/stocks/GC%3DF/ratings", 404},              {"/stocks/fundamentals/NOPE99", 404},
      {"/stocks/fundamentals/%3Cb%3E", 400},        {"/stocks/AAPL/filings?limit=many", 400},
      {"/stocks/AAPL/politician-trades?limit=0", 400}, {"/stocks/AAPL/transcripts?year=2025", 400},
      {"/stocks/AAPL/transcripts?year=2025&quarter=5", 400}, {"/stocks/AAPL/transcripts?year=1995&quarter=1", 404},
  };
  for (const auto& [path, status] : refused) {
    const Reply r = server.get(path);
    EXPECT_EQ(r.status, status) << path;
    // No refusal body may contain the bad symbol or the bad limit text.
    EXPECT_EQ(r.body.find("NOPE99"), std::string::npos);
    EXPECT_EQ(r.body.find("many"), std::string::npos);
  }
}

TEST(HttpAssetStockTest, FixturesStandInForASymbolsData) {
  TestServer server;
  fixClock(server);
  // The earnings fixture has the legacy shape, with zero values and a null nextEarnings.
  const json legacy = {{"history", {{{"date", "2025-10-30"}, {"epsActual", 0}, {"revenueActual", 0}}}},
                       {"nextEarnings", nullptr}};
  // The version-2 fundamentals fixture carries a single period and a currency key.
  const json v2 = {{"keyStats", {{"currency", "EUR"}}},
                   {"financials", {{{"period", "FY2025"}, {"revenue", 1}, {"evidence", {{"version", 2}}}}}}};
  json formFours = json::array();
  // Five form 4 filings, with i from 0 to 4 giving filed dates 2026-03-09 down to 2026-03-05.
  for (int i = 0; i < 5; ++i)
    formFours.push_back({{"form", "4"}, {"filedDate", "2026-03-0" + std::to_string(9 - i)},
                         {"accessionNo", "0001234567-26-00000" + std::to_string(i)},
                         {"fileUrl", "https://example.org/not-sec"}});
  // A lower-case symbol is accepted, and one post can set fundamentals, earnings and filings
  // together.
  ASSERT_EQ(server.post("/__test/market/stock-data",
                        {{"symbol", "aapl"}, {"fundamentals", v2}, {"earnings", legacy}, {"filings", formFours}})
                .status,
            200);
  // The fixtures come back exactly as posted, not merged with simulated fields.
  EXPECT_EQ(getJson(server, "/stocks/fundamentals/AAPL"), v2);
  EXPECT_EQ(getJson(server, "/stocks/AAPL/earnings"), legacy);
  // The limit still applies to fixture filings: 3 of the 5.
  EXPECT_EQ(getJson(server, "/stocks/AAPL/filings?limit=3")["filings"].size(), 3u);
  // Other symbols keep their simulated data; clearing brings AAPL's back.
  EXPECT_EQ(getJson(server, "/stocks/fundamentals/MSFT")["financials"].size(), 8u);
  // A filings value that is not an array is refused with 400.
  EXPECT_EQ(server.post("/__test/market/stock-data", {{"symbol", "AAPL"}, {"filings", "x"}}).status, 400);
  // Stock-data fixtures are refused with 404 for a coin.
  EXPECT_EQ(server.post("/__test/market/stock-data", {{"symbol", "BTC-USD"}, {"earnings", legacy}}).status, 404);
  // A DELETE with no body clears the fixtures.
  EXPECT_EQ(server.request("DELETE", "/__test/market/stock-data").status, 200);
  EXPECT_EQ(getJson(server, "/stocks/fundamentals/AAPL")["financials"].size(), 8u);
}

// Two servers with the same seed and clock must produce identical bodies for each company route, a
// XETRA symbol included.
TEST(HttpAssetStockTest, SameSeedAndClockGiveTheSameCompanyData) {
  TestServer first, second;
  fixClock(first);
  fixClock(second);
  for (const std::string p : {"/stocks/fundamentals/JPM", "/stocks/JPM/earnings", "/stocks/JPM/ratings",
                              "/stocks/JPM/politician-trades", "/stocks/JPM/transcripts", "/stocks/fundamentals/SAP.XETRA"})
    EXPECT_EQ(first.get(p).body, second.get(p).body) << p;
}

}  // namespace
}  // namespace vask
