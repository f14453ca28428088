// Market routes wired to the simulated engine, and the status groups that probe them.
#include <gtest/gtest.h>

#include "test_support.h"
#include "util/text.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

TEST(HttpMarketTest, QuotesSearchAndConfigurationComeFromTheEngine) {
  TestServer server;
  // The lower-case symbol comes back upper-cased.
  const json quote = server.get("/stocks/quote/aapl").parsed();
  EXPECT_EQ(quote["symbol"], "AAPL");
  EXPECT_GT(quote["price"].get<double>(), 0);
  const json results = server.get("/assets/search?q=apple&limit=5&type=stock").parsed()["results"];
  ASSERT_FALSE(results.empty());
  // type=stock filters the results, and the engine reports the type in upper case.
  for (const auto& r : results) EXPECT_EQ(r["type"], "STOCK");
  // An oversized limit of 500 is capped at 50 rather than refused, unlike the zero or negative
  // limits below.
  EXPECT_LE(server.get("/assets/search?q=a&limit=500").parsed()["results"].size(), 50u);
  const json config = server.get("/market/config").parsed();
  for (const char* key : {"markets", "defaultTickers", "regionalStocks", "exchanges", "currencies"})
    EXPECT_TRUE(config.contains(key)) << key;
}

TEST(HttpMarketTest, BadSymbolsAndParametersAreClearErrors) {
  TestServer server;
  struct Case {
    std::string path;
    int status;
  } cases[] = {
      {"/stocks/quote/NOSUCHSYMBOL", 404},
      {"/stocks/quote/AAPL%27%3B%20DROP%20TABLE%20users%3B--", 400},
      {"/stocks/quote/" + std::string(40, 'A'), 400},
      {"/assets/search?q=apple&limit=zero", 400},
      {"/assets/search?q=apple&limit=-3", 400},
      {"/assets/search?q=apple&type=bond", 400},
      {"/assets/search?q=" + std::string(101, 'x'), 400},
  };
  // Unknown symbols give 404. The following give 400 with a message: a percent-encoded symbol
  // holding punctuation and spaces, a 40-character symbol, a non-numeric or negative limit, an
  // unknown type, and a 101-character query.
  for (const auto& c : cases) {
    const Reply r = server.get(c.path);
    EXPECT_EQ(r.status, c.status) << c.path << " " << r.body;
    EXPECT_TRUE(r.parsed().contains("message")) << c.path;
  }
}

TEST(HttpMarketTest, TheServerClockMovesTheMarket) {
  TestServer server;
  // The lambda fixes the server clock, then reads a quote. Each price therefore depends on the
  // clock setting, not on when the test runs.
  const auto priceAt = [&](const char* iso) {
    server.post("/__test/clock", {{"mode", "fixed"}, {"at", iso}});
    return server.get("/stocks/quote/AAPL").parsed()["price"].get<double>();
  };
  // Two mid-day instants four days apart must give different prices. Returning to the first
  // instant after the second read gives the identical price, so reads in between leave no trace.
  const double monday = priceAt("2030-01-07T15:00:00Z");
  const double friday = priceAt("2030-01-11T15:00:00Z");
  EXPECT_NE(monday, friday);
  EXPECT_EQ(priceAt("2030-01-07T15:00:00Z"), monday) << "same seed, same time, same price";
}

TEST(HttpStatusTest, GroupsReportEachProbedServiceAndInjectedFailures) {
  TestServer server;
  for (const char* group : {"dashboard", "movers", "macro", "markets"}) {
    const Reply r = server.get(std::string("/status/") + group);
    ASSERT_EQ(r.status, 200) << group;
    const json body = r.parsed();
    ASSERT_TRUE(body["services"].is_array()) << group;
    // In each group, total equals the number of listed services and ok equals how many have ok
    // true. error appears exactly on the failing ones.
    EXPECT_EQ(body["total"], body["services"].size()) << group;
    int ok = 0;
    for (const auto& s : body["services"]) {
      for (const char* key : {"name", "path", "ok", "latencyMs"}) EXPECT_TRUE(s.contains(key)) << group << " " << key;
      // Probe paths are stored without a query string.
      EXPECT_EQ(s["path"].get<std::string>().find('?'), std::string::npos);
      ok += s["ok"].get<bool>() ? 1 : 0;
      EXPECT_EQ(s.contains("error"), !s["ok"].get<bool>());
    }
    EXPECT_EQ(body["ok"], ok) << group;
  }
  EXPECT_EQ(server.get("/status/nope").status, 404);

  const json markets = server.get("/status/markets").parsed();
  ASSERT_GT(markets["total"].get<int>(), 0);
  // The fault targets the route pattern, not a concrete symbol. The markets group must then lose
  // exactly one ok service, and the AAPL quote probe must report the injected message.
  server.post("/__test/faults", {{"path", "/stocks/quote/{symbol}"}, {"status", 502}, {"message", "Quotes are down"}});
  const json degraded = server.get("/status/markets").parsed();
  EXPECT_EQ(degraded["ok"].get<int>(), markets["ok"].get<int>() - 1);
  bool sawError = false;
  for (const auto& s : degraded["services"])
    if (s["path"] == "/stocks/quote/AAPL") sawError = s["error"] == "Quotes are down";
  EXPECT_TRUE(sawError);
}

}  // namespace
}  // namespace vask
