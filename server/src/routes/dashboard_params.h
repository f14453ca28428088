// Query parameters of the dashboard, movers and heatmap routes. Every refusal is a 400 whose
// message names the parameter and its allowed values, never the value that was sent.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "http/request_context.h"
#include "market/venue.h"

namespace vask::market {
struct Asset;
class MarketEngine;
}  // namespace vask::market

namespace vask::routes {

// A whole number, clamped to [lo, hi]; `fallback` when absent or empty; 400 when not an integer.
int clampedIntQuery(const http::RequestContext& ctx, const std::string& name, int fallback, int lo, int hi);
// A finite number within [lo, hi]; `fallback` when absent or empty; 400 otherwise.
double numberQuery(const http::RequestContext& ctx, const std::string& name, double fallback, double lo, double hi);
// One of `words` (case-insensitive, returned as listed); `fallback` when absent or empty; 400 otherwise.
std::string wordQuery(const http::RequestContext& ctx, const std::string& name, std::string_view fallback,
                      std::initializer_list<std::string_view> words);
// The venue whose listed stocks an `exchange` parameter names (US when absent); 400 for a code
// that lists no stocks.
const market::Venue& stockExchangeQuery(const http::RequestContext& ctx);
// `symbols`: a comma list of 1 to 50 well-formed symbols, resolved to the assets the market knows
// (unknown ones are left out); 400 when missing, over 50, or malformed.
std::vector<const market::Asset*> symbolListQuery(const http::RequestContext& ctx, const market::MarketEngine& market);

}  // namespace vask::routes
