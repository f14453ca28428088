// The news, filings, insider, calendar and bars routes: their shapes, their
// links (pages this server serves) and clear errors for bad input.
#include <gtest/gtest.h>

#include <regex>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// A Wednesday afternoon in New York.
void fixClock(TestServer& server) { server.post("/__test/clock", {{"mode", "fixed"}, {"at", "2026-03-11T19:30:00Z"}}); }

std::string pathOf(const std::string& url, int port) {
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(url.rfind(origin, 0), 0u) << url;
  return url.substr(origin.size());
}

TEST(HttpMarketDataTest, NewsItemsLinkToTheirOwnPages) {
  TestServer server;
  // Fixing the clock makes created_at, filing dates, the calendar's actual values and the
  // timeline's last day the same on every run. Without it, the date comparisons below would follow
  // the wall clock.
  fixClock(server);
  const json feed = server.get("/news/feed?limit=20").parsed()["news"];
  ASSERT_EQ(feed.size(), 20u);
  for (const auto& n : feed) {
    for (const char* key : {"id", "headline", "summary", "url", "source", "source_tier", "created_at", "sentiment_band",
                            "sentiment_score", "insights", "symbols"})
      EXPECT_TRUE(n.contains(key)) << key;
    // The source must name the publisher, not this server, even though the item's url points back
    // here.
    EXPECT_NE(n["source"], "127.0.0.1");
  }
  // Follows the first item's own link. The page must be served here with 200 and must contain the
  // headline's first ten characters.
  const Reply page = server.get(pathOf(feed[0]["url"], server.port()));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find(feed[0]["headline"].get<std::string>().substr(0, 10)), std::string::npos);
  // A well-formed but unknown news id answers 404 rather than a made-up page.
  EXPECT_EQ(server.get("/news/20260311-mover-00000000").status, 404);

  // A symbol's news names the symbol; filters keep what they ask for.
  for (const auto& n : server.get("/news?tickers=META&limit=5").parsed()["news"])
    EXPECT_NE(std::find(n["symbols"].begin(), n["symbols"].end(), "META"), n["symbols"].end());
  // The minimum sits just above 0.3, and every returned item must be both bullish and tier 2. An
  // empty list passes this loop without checking anything.
  for (const auto& n : server.get("/news/feed?sentimentMin=0.3001&sourceTier=2&limit=10").parsed()["news"]) {
    EXPECT_EQ(n["sentiment_band"], "bullish");
    EXPECT_EQ(n["source_tier"], 2);
  }
  // days=7 yields exactly seven entries, and the last one is the fixed clock's own day, so today
  // counts as a whole day.
  const json timeline = server.get("/news/sentiment-timeline?days=7").parsed()["timeline"];
  ASSERT_EQ(timeline.size(), 7u);
  EXPECT_EQ(timeline.back()["date"], "2026-03-11");
}

TEST(HttpMarketDataTest, FilingsAndInsidersOfACompany) {
  TestServer server;
  fixClock(server);
  // The symbol is given in lower case in the path and still resolves to the company.
  const json filings = server.get("/stocks/meta/filings?limit=20").parsed();
  ASSERT_EQ(filings["filings"].size(), 20u);
  for (const auto& f : filings["filings"]) {
    // Accession numbers must have the shape ten digits, two digits, six digits, joined by hyphens.
    // Filing dates are ISO strings, so string order is date order, and no filing may come after
    // the fixed day.
    EXPECT_TRUE(std::regex_match(f["accessionNo"].get<std::string>(), std::regex(R"(\d{10}-\d{2}-\d{6})")));
    EXPECT_LE(f["filedDate"].get<std::string>(), "2026-03-11");
  }
  // The first filing's fileUrl must lead to a page on this server that contains its accession
  // number.
  const Reply index = server.get(pathOf(filings["filings"][0]["fileUrl"], server.port()));
  EXPECT_EQ(index.status, 200);
  EXPECT_NE(index.body.find(filings["filings"][0]["accessionNo"].get<std::string>()), std::string::npos);

  const json insider = server.get("/insider/aggregated?symbol=META&days=90").parsed();
  EXPECT_EQ(insider["symbol"], "META");
  EXPECT_EQ(insider["windowDays"], 90);
  for (const char* key : {"buyCount", "sellCount", "netShares", "netValue", "topInsiders", "netBuying"})
    EXPECT_TRUE(insider["summary"].contains(key)) << key;
  // Every cluster groups at least three insiders. The window must also hold some transactions.
  for (const auto& c : insider["clusters"]) EXPECT_GE(c["insiderCount"].get<int>(), 3);
  EXPECT_FALSE(insider["transactions"].empty());
}

TEST(HttpMarketDataTest, CalendarScheduleAndBars) {
  TestServer server;
  fixClock(server);
  const json events = server.get("/dashboard/economic-calendar").parsed();
  ASSERT_TRUE(events.is_array());
  ASSERT_FALSE(events.empty());
  // Each event's time is compared as an ISO string with the fixed clock in millisecond form.
  // Events after that instant must have a null actual; events at or before it must have one.
  for (const auto& e : events) {
    for (const char* key : {"date", "name", "importance", "previous", "forecast", "actual"}) EXPECT_TRUE(e.contains(key)) << key;
    // Figures still to come have no actual.
    EXPECT_EQ(e["actual"].is_null(), e["time"].get<std::string>() > "2026-03-11T19:30:00.000Z") << e["name"];
  }
  const json fomc = server.get("/dashboard/fomc-schedule").parsed();
  ASSERT_TRUE(fomc["nextMeeting"].is_object());
  EXPECT_GT(fomc["nextMeeting"]["date"].get<std::string>(), "2026-03-11");
  EXPECT_GT(fomc["currentRate"].get<double>(), 0);

  const json bars = server.get("/stocks/bars?symbol=NVDA&range=1M").parsed();
  const json quote = server.get("/stocks/quote/NVDA").parsed();
  // The last bar's close and the response's price both equal the live quote. This shows that bars
  // and quotes read one price at the same instant.
  EXPECT_EQ(bars["bars"].back()["close"], quote["price"]);
  EXPECT_EQ(bars["price"], quote["price"]);
  // Bar times are in seconds, and a 5Min timeframe aligns them to 300-second steps. For example,
  // 1700000100 % 300 == 0.
  EXPECT_EQ(server.get("/stocks/bars?symbol=NVDA&range=1D&timeframe=5Min").parsed()["bars"][0]["time"].get<long long>() % 300, 0);
}

TEST(HttpMarketDataTest, BadInputIsAClearError) {
  TestServer server;
  struct Case {
    std::string path;
    int status;
  } cases[] = {
      {"/news?tickers=NOSUCH", 404},
      {"/news?tickers=AA%27PL", 400},
      {"/news/feed?sentimentMin=lots", 400},
      {"/news/feed?sourceTier=7", 400},
      {"/stocks/NOSUCH/filings", 404},
      {"/insider/aggregated", 400},
      {"/insider/aggregated?symbol=AAPL&days=0", 400},
      {"/stocks/bars?symbol=AAPL&range=7Q", 400},
      {"/stocks/bars?symbol=AAPL&range=5Y&timeframe=5Min", 400},
      {"/stocks/bars?symbol=AAPL&timeframe=2Min", 400},
  };
  // Unknown symbols give 404. Malformed input gives 400: a quoted ticker, non-numeric sentiment,
  // tier 7, missing symbol, zero days, unknown range, a 5Min timeframe over 5Y, or an unsupported
  // 2Min. Each error body carries a message.
  for (const auto& c : cases) {
    const Reply r = server.get(c.path);
    EXPECT_EQ(r.status, c.status) << c.path << " " << r.body;
    EXPECT_TRUE(r.parsed().contains("message")) << c.path;
  }
  // An archive path naming no known filing answers 404. So does one with a non-numeric company
  // segment followed by an encoded dot-dot-slash.
  EXPECT_EQ(server.get("/Archives/edgar/data/1/000000000000000000/0000000000-00-000000-index.htm").status, 404);
  EXPECT_EQ(server.get("/Archives/edgar/data/x/..%2F/etc").status, 404);
}

}  // namespace
}  // namespace vask
