// Market news: the feed, a symbol's headlines, the daily sentiment and each
// item's own page (the address sources and the news widgets link to).
#include <algorithm>
#include <cmath>
#include <map>

#include "errors.h"
#include "http/request_context.h"
#include "market/market_engine.h"
#include "market/news.h"
#include "routes/market_params.h"
#include "routes/news_json.h"
#include "routes/routes.h"
#include "util/text.h"
#include "web/html_page.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

namespace {

// Each comma-separated entry is resolved through requireAsset and replaced by the symbol it
// returns. An absent or empty parameter yields an empty list. The 50-symbol cap is checked only
// after every entry has been resolved.
std::vector<std::string> symbolsParam(AppContext& app, const std::optional<std::string>& text) {
  std::vector<std::string> out;
  for (const auto& s : commaList(text.value_or(""))) out.push_back(requireAsset(app, s).symbol);
  if (out.size() > 50) throw ApiError::badRequest("At most 50 symbols");
  return out;
}

// An absent or empty parameter gives nullopt, which leaves that bound unset. Otherwise the whole
// text must parse as a finite number. For example, "0.5x" parses only 3 of its 4 characters and is
// refused. "inf" and "nan" parse but are not finite, so they are refused too. The exceptions
// std::stod throws fall through to the same 400.
std::optional<double> numberParam(RequestContext& ctx, const char* name) {
  const auto v = ctx.query(name);
  if (!v || v->empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const double d = std::stod(*v, &used);
    if (used == v->size() && std::isfinite(d)) return d;
  } catch (const std::exception&) {
  }
  throw ApiError::badRequest(std::string(name) + " must be a number");
}

// The feed is evaluated at the market engine's own clock, and each item is serialized with the
// public URL so its links point at this server.
json newsList(AppContext& app, const market::NewsQuery& q) {
  const auto items = market::newsFeed(app.market, q, app.market.now());
  json list = json::array();
  for (const auto& n : items) list.push_back(newsItemJson(n, app.publicUrl()));
  return list;
}

// Every provider-supplied field is HTML-escaped before it is concatenated into the markup.
std::string newsPage(const market::NewsItem& n) {
  std::string body = "<main class=\"card\"><span class=\"badge\">" + text::htmlEscape(n.publisher) + "</span><h1>" +
                     text::htmlEscape(n.headline) + "</h1><p class=\"muted\">" +
                     text::htmlEscape(market::isoTimestamp(n.publishedMs)) + " · " +
                     text::htmlEscape(market::sentimentBand(n.sentimentScore)) + "</p><p>" + text::htmlEscape(n.summary) +
                     "</p><p class=\"muted\">";
  // The separator goes only between symbols. For example, {"AAPL", "MSFT"} becomes "AAPL · MSFT",
  // and an item with no symbols leaves the paragraph empty.
  for (std::size_t i = 0; i < n.symbols.size(); ++i) body += (i ? " · " : "") + text::htmlEscape(n.symbols[i]);
  body += "</p><p class=\"muted\">Simulated market news from the Vask reference server.</p></main>";
  return web::htmlDocument(n.headline, body);
}

}  // namespace

void registerNewsRoutes(http::Router& router, AppContext& app) {
  // A symbol's news (the asset panel): ?tickers=AAPL,MSFT&limit=10.
  router.add("GET", "/news", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    market::NewsQuery q;
    q.symbols = symbolsParam(app, ctx.query("tickers"));
    // Defaults to 10 items, with the bounds 1 to 100 applied by intQuery.
    q.limit = static_cast<std::size_t>(ctx.intQuery("limit", 10, 1, 100));
    ctx.sendJson(200, {{"news", newsList(app, q)}});
  });

  router.add("GET", "/news/feed", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    market::NewsQuery q;
    q.symbols = symbolsParam(app, ctx.query("symbols"));
    q.sectors = commaList(ctx.query("sectors").value_or(""));
    // Each entry must be exactly "1", "2" or "3". The code t[0] - '0' turns the digit character
    // into its number, so "2" becomes 2. A repeated entry is pushed again.
    for (const auto& t : commaList(ctx.query("sourceTier").value_or(""))) {
      if (t != "1" && t != "2" && t != "3") throw ApiError::badRequest("sourceTier must list 1, 2 or 3");
      q.tiers.push_back(t[0] - '0');
    }
    // The two bounds are read independently, and nothing here requires sentimentMin to be at most
    // sentimentMax.
    q.sentimentMin = numberParam(ctx, "sentimentMin");
    q.sentimentMax = numberParam(ctx, "sentimentMax");
    q.limit = static_cast<std::size_t>(ctx.intQuery("limit", 50, 1, 200));
    ctx.sendJson(200, {{"news", newsList(app, q)}});
  });

  router.add("GET", "/news/sentiment-timeline", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    market::NewsQuery q;
    q.symbols = symbolsParam(app, ctx.query("symbols"));
    q.maxDays = ctx.intQuery("days", 7, 1, 30);
    // A high limit lets one call to newsFeed cover the whole window of up to 30 days.
    q.limit = 2000;
    // The keys are ISO date strings, so the std::map's ordering is chronological and the timeline
    // comes out oldest day first. Each value is a pair of item count and sentiment sum.
    std::map<std::string, std::pair<int, double>> byDay;
    const std::int64_t now = app.market.now();
    // Days are counted on the New York calendar: a standard offset of -300 minutes with the US
    // daylight rule.
    const market::TimeZone newYork{"America/New_York", -300, market::DaylightRule::UnitedStates};
    const market::CivilDay today = market::localDateOf(newYork, now);
    // Every day of the window is pre-seeded so that days without news still appear with a count of
    // 0. For example, days=7 seeds today-6 through today.
    for (int back = q.maxDays - 1; back >= 0; --back) byDay[market::isoDate(today - back)] = {0, 0.0};
    for (const auto& n : market::newsFeed(app.market, q, now)) {
      const auto it = byDay.find(market::isoDate(n.date));
      // Items dated outside the seeded window are not counted.
      if (it == byDay.end()) continue;
      it->second.first += 1;
      it->second.second += n.sentimentScore;
    }
    json timeline = json::array();
    for (const auto& [date, v] : byDay)
      timeline.push_back({{"date", date}, {"count", v.first},
                          {"avgSentiment", v.first ? std::round(1000 * v.second / v.first) / 1000 : 0.0}});
    ctx.sendJson(200, {{"timeline", timeline}});
  });

  // The page a news link opens.
  router.add("GET", "/news/{id}", {.auth = AuthMode::None}, [&app](RequestContext& ctx) {
    const std::string& id = ctx.param("id");
    // An over-long id is refused with an ApiError before any lookup. An id of acceptable length
    // that matches no item gets the HTML 404 page below.
    if (id.size() > 64) throw ApiError::notFound("News item not found");
    const auto item = market::findNews(app.market, id, app.market.now());
    if (!item) {
      web::sendHtml(ctx.res, 404, web::messagePage("Not found", "News item not found", "This headline does not exist."));
      return;
    }
    web::sendHtml(ctx.res, 200, newsPage(*item));
  });

  // Adds this feed to the "dashboard" status group, which /status/dashboard probes.
  app.status.add("dashboard", {"News feed", "/news/feed?limit=5"});
}

}  // namespace vask::routes
