// The text writer of GET /watchlists/all gives the same JSON as the record functions, escapes
// included.
#include <gtest/gtest.h>

#include "market/market_engine.h"
#include "routes/watchlists_json.h"

namespace vask {
namespace {

// Checks that watchlistsText, the string writer behind GET /watchlists/all, parses to the same
// JSON as calling watchlistJson on each list. The engine has a fixed seed and clock, so both quote
// books see the same prices. The data covers escapes and non-ASCII text, a symbol without a price
// and an empty item list.
TEST(WatchlistsJsonTest, TheTextWriterMatchesTheRecordJson) {
  market::MarketEngine engine(42, [] { return std::int64_t{1750258800000}; });
  std::vector<db::WatchlistRow> lists = {
      {"a", "Quote \" back\\slash \n tab\t ctl\x01 é 日本", 7, 1, {{"i1", "AAPL", "STOCK"}, {"i2", "ZZZQ9", "STOCK"}, {"i3", "EURUSD", "FOREX"}}},
      {"b", "<b>empty</b>", 1, 2, {}},
  };
  // Each writer gets its own WatchlistQuotes, so neither can reuse quotes the other has looked up.
  routes::WatchlistQuotes textBook(engine);
  const json fromText = json::parse(routes::watchlistsText(lists, textBook));
  routes::WatchlistQuotes recordBook(engine);
  json fromRecords = json::array();
  for (const auto& list : lists) fromRecords.push_back(routes::watchlistJson(list, recordBook));
  EXPECT_EQ(fromText, fromRecords);
  EXPECT_TRUE(fromText[0]["items"][0]["currentPrice"].is_number());
  // "ZZZQ9" gets no price from the engine and must come out as null in both writers.
  EXPECT_TRUE(fromText[0]["items"][1]["currentPrice"].is_null());
  // No lists gives an empty JSON array.
  EXPECT_EQ(json::parse(routes::watchlistsText({}, textBook)), json::array());
}

}  // namespace
}  // namespace vask
