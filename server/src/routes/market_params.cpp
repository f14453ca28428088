/*
 * Shared validation for market symbols and for comma-separated parameter lists.
 */
#include "routes/market_params.h"

#include <cctype>

#include "errors.h"
#include "market/market_engine.h"
#include "util/text.h"

namespace vask::routes {

bool plausibleSymbol(const std::string& s) {
  // Accepts 1 to 32 letters, digits or . : = ^ - _ /; isalnum receives an unsigned char, so bytes
  // above 127 are well defined.
  if (s.empty() || s.size() > 32) return false;
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '.' || c == ':' || c == '=' || c == '^' || c == '-' || c == '_' || c == '/'))
      return false;
  return true;
}

const market::Asset& requireAsset(AppContext& app, const std::string& raw) {
  std::string symbol = text::toUpper(text::trim(raw));
  // A leading $ is dropped after trimming and upper-casing, so " $aapl" is looked up as AAPL.
  if (!symbol.empty() && symbol.front() == '$') symbol.erase(0, 1);
  if (!plausibleSymbol(symbol)) throw ApiError::badRequest("Invalid symbol");
  const market::Asset* asset = app.market.find(symbol);
  if (!asset) throw ApiError::notFound("Symbol not found");
  return *asset;
}

std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  // The appended comma sends the last item through the same branch, so "a, ,b" gives [a, b].
  for (char c : text + ",") {
    if (c != ',') {
      item.push_back(c);
      continue;
    }
    item = text::trim(item);
    if (!item.empty()) out.push_back(item);
    item.clear();
  }
  return out;
}

}  // namespace vask::routes
