/*
 * Turns raw query strings into checked values for the dashboard, movers and heatmap routes:
 * clamped integers, bounded numbers, one word from a fixed set, a stock venue and a resolved
 * symbol list. Each parser returns its fallback when the parameter is absent or empty. For
 * `symbols`, absent or empty means no symbols, which is refused. Anything else that cannot be
 * accepted raises a 400 ApiError. symbolListQuery relies on commaList and plausibleSymbol from the
 * shared market parameters.
 */
#include "routes/dashboard_params.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>

#include "errors.h"
#include "market/market_engine.h"
#include "routes/market_params.h"
#include "util/text.h"

namespace vask::routes {

namespace {

// Caps the number of entries in `symbols`; the refusal message spells out 50, so the two must
// change together.
constexpr std::size_t kMaxSymbols = 50;

// Builds the allowed-values text for error messages: {"a","b","c"} gives "a, b or c", and a single
// word stands alone.
std::string joined(std::initializer_list<std::string_view> words) {
  std::string out;
  for (auto it = words.begin(); it != words.end(); ++it) {
    if (it != words.begin()) out += std::next(it) == words.end() ? " or " : ", ";
    out += *it;
  }
  return out;
}

// Formats a bound with the stream's default formatting, so 0.5 prints as 0.5 and 100.0 as 100,
// with no trailing zeros.
std::string plain(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

bool listsStocks(const market::Venue& v) {
  // The round-the-clock venues carry coins, currencies and futures only.
  return v.code != "CRYPTO" && v.code != "FX" && v.code != "FUTURES";
}

}  // namespace

int clampedIntQuery(const http::RequestContext& ctx, const std::string& name, int fallback, int lo, int hi) {
  const auto raw = ctx.query(name);
  if (!raw || raw->empty()) return fallback;
  long long v = 0;
  // from_chars reports out of range but still consumes every digit, so an all-digit overflow is
  // clamped by its sign: "-99999999999999999999" gives lo and "99999999999999999999" gives hi.
  auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), v);
  if (ec == std::errc::result_out_of_range && end == raw->data() + raw->size())
    return (*raw)[0] == '-' ? lo : hi;  // a huge whole number is still a whole number
  // Leftover characters, as in "12abc" or "1.5", or no digits at all, are refused rather than
  // truncated.
  if (ec != std::errc() || end != raw->data() + raw->size())
    throw ApiError::badRequest(name + " must be a whole number");
  // The parse uses long long, so a value beyond int such as 3000000000 with hi 100 clamps to 100
  // instead of wrapping.
  return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

double numberQuery(const http::RequestContext& ctx, const std::string& name, double fallback, double lo, double hi) {
  const auto raw = ctx.query(name);
  if (!raw || raw->empty()) return fallback;
  double v = 0;
  auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), v);
  // from_chars for double accepts "inf" and "nan", so isfinite is what keeps them out; unlike
  // clampedIntQuery, out-of-range values are refused, not clamped.
  if (ec != std::errc() || end != raw->data() + raw->size() || !std::isfinite(v) || v < lo || v > hi)
    throw ApiError::badRequest(name + " must be a number from " + plain(lo) + " to " +
                               plain(hi));
  return v;
}

std::string wordQuery(const http::RequestContext& ctx, const std::string& name, std::string_view fallback,
                      std::initializer_list<std::string_view> words) {
  const auto raw = ctx.query(name);
  if (!raw || raw->empty()) return std::string(fallback);
  // Both the input and each allowed word are lowercased, and the word comes back as spelled in the
  // list, so " DAILY " matches and returns "daily" when the list holds "daily".
  const std::string lowered = text::toLower(text::trim(*raw));
  for (std::string_view w : words)
    if (lowered == text::toLower(std::string(w))) return std::string(w);
  throw ApiError::badRequest(name + " must be " + joined(words));
}

const market::Venue& stockExchangeQuery(const http::RequestContext& ctx) {
  const auto raw = ctx.query("exchange");
  // A parameter made only of spaces trims to empty and falls back to US, just like an absent one.
  const std::string code = raw ? text::toUpper(text::trim(*raw)) : "";
  if (code.empty()) return *market::findVenue("US");
  const market::Venue* venue = market::findVenue(code);
  // Known codes that list no stocks (CRYPTO, FX, FUTURES) are refused the same way as unknown
  // codes.
  if (!venue || !listsStocks(*venue))
    throw ApiError::badRequest("exchange must be a stock exchange code such as US, XETRA, MC, LSE, PA or HK");
  return *venue;
}

std::vector<const market::Asset*> symbolListQuery(const http::RequestContext& ctx, const market::MarketEngine& market) {
  const auto raw = ctx.query("symbols");
  const auto symbols = commaList(raw.value_or(""));
  // commaList drops blank entries, so "," and an absent parameter both count as no symbols.
  if (symbols.empty()) throw ApiError::badRequest("symbols must list at least one symbol");
  // The cap counts entries before duplicates and unknown symbols are dropped.
  if (symbols.size() > kMaxSymbols) throw ApiError::badRequest("symbols may list at most 50 symbols");
  std::vector<const market::Asset*> out;
  for (const std::string& s : symbols) {
    const std::string symbol = text::toUpper(s);
    // One malformed entry fails the whole request, while a well-formed symbol the market does not
    // know is silently skipped.
    if (!plausibleSymbol(symbol)) throw ApiError::badRequest("symbols must be comma-separated ticker symbols");
    // An asset that market.find returns more than once is kept once, in first-seen order;
    // "aapl,AAPL" both upper-case to AAPL.
    if (const market::Asset* a = market.find(symbol); a && std::find(out.begin(), out.end(), a) == out.end())
      out.push_back(a);
  }
  return out;
}

}  // namespace vask::routes
