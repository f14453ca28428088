/*
 * Converts a market news item into its wire JSON. The item's link points at this server's own news
 * page. A one-entry insights list is derived from the item's sentiment band.
 */
#include "routes/news_json.h"

#include <cmath>

#include "market/civil_time.h"

namespace vask::routes {

std::string newsUrl(const market::NewsItem& item, const std::string& publicUrl) { return publicUrl + "/news/" + item.id; }

nlohmann::json newsItemJson(const market::NewsItem& n, const std::string& publicUrl) {
  const std::string band = market::sentimentBand(n.sentimentScore);
  // The band maps to an insight word: "bullish" gives "positive", "bearish" gives "negative", and
  // any other band gives "neutral".
  const char* insight = band == "bullish" ? "positive" : band == "bearish" ? "negative" : "neutral";
  // The score is rounded to three decimals: 0.12345 becomes round(123.45) / 1000 = 0.123.
  return {{"id", n.id},
          {"kind", n.kind},
          {"headline", n.headline},
          {"summary", n.summary},
          {"url", newsUrl(n, publicUrl)},
          {"source", n.publisher},
          {"source_tier", n.sourceTier},
          {"created_at", market::isoTimestamp(n.publishedMs)},
          {"sentiment_band", band},
          {"sentiment_score", std::round(n.sentimentScore * 1000) / 1000},
          {"insights", nlohmann::json::array({{{"sentiment", insight}}})},
          {"symbols", n.symbols},
          {"sectors", n.sectors}};
}

}  // namespace vask::routes
