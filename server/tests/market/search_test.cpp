/*
 * Checks ranking and filtering of AssetSearch over the standard universe, through a helper that
 * reduces hits to their symbols. The cases cover exact and case-folded symbols, company names
 * written with or without spaces and punctuation, word-start name matching, an asset-type filter,
 * result limits and blank queries.
 */
#include <gtest/gtest.h>

#include <string>

#include "asset_search.h"

namespace vask::market {
namespace {

// By default, up to ten hits of any type are returned.
std::vector<std::string> symbols(std::string_view query, std::size_t limit = 10,
                                 std::optional<AssetType> type = std::nullopt) {
  // Built once on first use and shared by every test in this file.
  static const AssetSearch search(Universe::standard());
  std::vector<std::string> out;
  for (const Asset* a : search.find(query, limit, type)) out.push_back(a->symbol);
  return out;
}

struct TopHit {
  const char* query;
  const char* first;
};

TEST(AssetSearch, BestMatchComesFirst) {
  // Queries are matched regardless of case, surrounding spaces and punctuation, so "cocacola",
  // "l'oreal" and "  msft  " must still find their assets.
  const TopHit cases[] = {
      {"AAPL", "AAPL"},          {"aapl", "AAPL"},         {"apple", "AAPL"},        {"V", "V"},
      {"btc", "BTC-USD"},        {"bitcoin", "BTC-USD"},   {"eur/usd", "EURUSD"},    {"eurusd", "EURUSD"},
      {"sap", "SAP.XETRA"},      {"0700", "0700.HK"},      {"tencent", "0700.HK"},   {"nestle", "NESN.SW"},
      {"Telefonica", "TEF.MC"},  {"coca cola", "KO"},      {"cocacola", "KO"},       {"loreal", "OR.PA"},
      {"l'oreal", "OR.PA"},      {"bank of america", "BAC"}, {"gold", "GC=F"},       {"spx", "^GSPC"},
      {"s&p 500", "^GSPC"},      {"  msft  ", "MSFT"},     {"samsung", "005930.KO"}, {"crude", "CL=F"},
  };
  for (const auto& c : cases) {
    const auto hits = symbols(c.query);
    ASSERT_FALSE(hits.empty()) << c.query;
    EXPECT_EQ(hits.front(), c.first) << c.query;
  }
}

TEST(AssetSearch, ShorterSymbolPrefixesRankHigher) {
  // An exact symbol match ranks ahead of a longer symbol sharing the same prefix.
  const auto hits = symbols("MS", 5);
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[0], "MS");
  EXPECT_EQ(hits[1], "MSFT");
}

TEST(AssetSearch, NamesMatchAtWordStartsOnly) {
  // "sap" is inside "S.A. - Petrobras" but starts none of its words.
  for (const auto& s : symbols("sap", 50)) EXPECT_NE(s, "PETR4.SA");
  EXPECT_TRUE(symbols("xyzzy").empty());
}

TEST(AssetSearch, TypeFilterAndLimit) {
  for (const auto& s : symbols("btc", 10, AssetType::Stock)) EXPECT_NE(s, "BTC-USD");
  const auto crypto = symbols("s", 50, AssetType::Crypto);
  ASSERT_FALSE(crypto.empty());
  for (const auto& s : crypto) EXPECT_EQ(Universe::standard().find(s)->type(), AssetType::Crypto) << s;
  EXPECT_EQ(symbols("a", 3).size(), 3u);
  // A limit of zero returns no hits.
  EXPECT_TRUE(symbols("a", 0).empty());
}

TEST(AssetSearch, BlankQueriesFindNothing) {
  EXPECT_TRUE(symbols("").empty());
  EXPECT_TRUE(symbols("   ").empty());
}

}  // namespace
}  // namespace vask::market
