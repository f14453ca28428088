/*
 * Turns watchlist rows into their JSON reply and prices each item from the simulated market
 * through WatchlistQuotes, which keeps one quote book per market-clock second. watchlistJson and
 * watchlistItemJson build json values. watchlistsText writes the same fields straight into a
 * string and escapes the text and numbers itself. An item whose symbol the market does not know
 * keeps its symbol as its name and gets null for price, change, currency and exchange.
 */
#include "routes/watchlists_json.h"

#include <charconv>
#include <cmath>

#include "market/market_engine.h"
#include "market/quote_book.h"

namespace vask::routes {

WatchlistQuotes::WatchlistQuotes(const market::MarketEngine& market) : market_(market) {}
WatchlistQuotes::~WatchlistQuotes() = default;

market::Quote WatchlistQuotes::of(const market::Asset& asset) {
  // Example: a market time of 12,345,678 ms is second 12,345. A book priced at 12,345,000 serves
  // every call until the clock reaches 12,346,000, and the next call after that builds a fresh
  // one.
  const std::int64_t second = market_.now() / 1000;
  // The lock is held through the lookup, so no other thread can replace book_ while it is in use.
  std::lock_guard lock(mutex_);
  if (second != second_ || !book_) {
    book_ = std::make_unique<market::QuoteBook>(market_, second * 1000);
    second_ = second;
  }
  return book_->of(asset);
}

namespace {
json textOrNull(const std::string& s) { return s.empty() ? json() : json(s); }
}  // namespace

json watchlistItemJson(const db::WatchlistItemRow& item, WatchlistQuotes& quotes) {
  // These defaults cover a symbol the market lacks. The lines below overwrite them when the market
  // has the asset.
  json j{{"id", item.id},          {"symbol", item.symbol},   {"name", item.symbol},   {"assetType", item.assetType},
         {"currentPrice", nullptr}, {"dayChangePercent", nullptr}, {"currency", nullptr}, {"exchange", nullptr}};
  const market::Asset* asset = quotes.market().find(item.symbol);
  if (!asset) return j;
  const market::Quote quote = quotes.of(*asset);
  j["name"] = asset->name.empty() ? item.symbol : asset->name;
  j["currentPrice"] = quote.price;
  j["dayChangePercent"] = quote.changePercent;
  // An empty currency falls back to the quote currency, and if both are empty the field is sent as
  // null.
  j["currency"] = textOrNull(asset->currency.empty() ? asset->quoteCurrency : asset->currency);
  j["exchange"] = textOrNull(asset->exchange);
  return j;
}

json watchlistJson(const db::WatchlistRow& list, WatchlistQuotes& quotes) {
  json items = json::array();
  for (const auto& item : list.items) items.push_back(watchlistItemJson(item, quotes));
  return {{"id", list.id}, {"name", list.name}, {"revision", list.revision}, {"items", std::move(items)}};
}

namespace {

void appendString(std::string& out, const std::string& text) {
  out.push_back('"');
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

void appendNumber(std::string& out, double value) {
  // JSON has no NaN or infinity, so such values are written as null. to_chars writes the shortest
  // text that reads back as the same double.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void appendTextOrNull(std::string& out, const std::string& text) {
  if (text.empty()) out += "null";
  else appendString(out, text);
}

}  // namespace

std::string watchlistsText(const std::vector<db::WatchlistRow>& lists, WatchlistQuotes& quotes) {
  std::string out;
  std::size_t items = 0;
  for (const auto& list : lists) items += list.items.size();
  // A rough size guess made to avoid regrowing the string. Example: 10 lists of 50 items reserve
  // 64 + 640 + 80,000 bytes.
  out.reserve(64 + lists.size() * 64 + items * 160);
  out.push_back('[');
  bool firstList = true;
  for (const auto& list : lists) {
    if (!firstList) out.push_back(',');
    firstList = false;
    out += "{\"id\":";
    appendString(out, list.id);
    out += ",\"items\":[";
    bool firstItem = true;
    for (const auto& item : list.items) {
      if (!firstItem) out.push_back(',');
      firstItem = false;
      const market::Asset* asset = quotes.market().find(item.symbol);
      // Keys are written in alphabetical order, with the same fields and null cases as
      // watchlistItemJson.
      out += "{\"assetType\":";
      appendString(out, item.assetType);
      if (asset) {
        const market::Quote quote = quotes.of(*asset);
        out += ",\"currency\":";
        appendTextOrNull(out, asset->currency.empty() ? asset->quoteCurrency : asset->currency);
        out += ",\"currentPrice\":";
        appendNumber(out, quote.price);
        out += ",\"dayChangePercent\":";
        appendNumber(out, quote.changePercent);
        out += ",\"exchange\":";
        appendTextOrNull(out, asset->exchange);
      } else {
        out += ",\"currency\":null,\"currentPrice\":null,\"dayChangePercent\":null,\"exchange\":null";
      }
      out += ",\"id\":";
      appendString(out, item.id);
      out += ",\"name\":";
      appendString(out, asset && !asset->name.empty() ? asset->name : item.symbol);
      out += ",\"symbol\":";
      appendString(out, item.symbol);
      out.push_back('}');
    }
    out += "],\"name\":";
    appendString(out, list.name);
    out += ",\"revision\":";
    out += std::to_string(list.revision);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace vask::routes
