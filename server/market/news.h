// Market news written from what the market did: each trading day's wrap, the
// stocks that moved most and why (results, a catalyst, their sector), the
// results themselves, crypto's day and the macro releases. A headline about a
// move is published only after the move, and names the move the bars show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"

namespace vask::market {

class MarketEngine;

struct NewsItem {
  std::string id;         // "<yyyymmdd>-<kind>-<8 hex>": the date it belongs to, then a stable tag
  std::string kind;       // "wrap", "mover", "catalyst", "earnings", "crypto", "macro"
  std::string headline;
  std::string summary;
  std::string publisher;  // the desk that wrote it
  int sourceTier = 2;     // 1 primary (results, data releases), 2 market desks
  std::int64_t publishedMs = 0;
  double sentimentScore = 0;  // -1..1
  std::vector<std::string> symbols;
  std::vector<std::string> sectors;
  CivilDay date = 0;      // the New York date the item belongs to
};

// "bullish" above 0.3, "bearish" below -0.3, else "neutral".
std::string sentimentBand(double score);

struct NewsQuery {
  std::vector<std::string> symbols;  // canonical; empty for all
  std::vector<std::string> sectors;  // empty for all
  std::vector<int> tiers;            // empty for all
  std::optional<double> sentimentMin;
  std::optional<double> sentimentMax;
  std::size_t limit = 20;
  int maxDays = 30;                  // how far back to look
};

// Items published by atMs, newest first.
std::vector<NewsItem> newsFeed(const MarketEngine& market, const NewsQuery& query, std::int64_t atMs);
// The items of one New York date published by atMs, newest first.
std::vector<NewsItem> newsOfDay(const MarketEngine& market, CivilDay date, std::int64_t atMs);
std::optional<NewsItem> findNews(const MarketEngine& market, const std::string& id, std::int64_t atMs);

}  // namespace vask::market
