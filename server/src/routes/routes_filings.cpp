// A company's SEC filings and insider transactions, and the archive pages
// their links lead to.
#include <algorithm>

#include "errors.h"
#include "http/request_context.h"
#include "market/filings.h"
#include "market/insiders.h"
#include "market/market_engine.h"
#include "routes/filings_json.h"
#include "routes/market_params.h"
#include "routes/routes.h"
#include "util/text.h"
#include "web/html_page.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

namespace {

// Serves aggregated insider trades as JSON, and renders single simulated filings as HTML at
// EDGAR-style archive paths. The archive route first checks the path: a CIK of one to ten digits
// and an 18-digit accession folder. It rebuilds the dashed accession number from the folder and
// requires the file name to match it. It then searches the assets whose zero-padded CIK matches
// for that filing at the market's current time. Any mismatch along the way gives the same 404
// page.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Used for every archive miss, whether the path is malformed or no filing matches.
void notFoundPage(RequestContext& ctx) {
  web::sendHtml(ctx.res, 404, web::messagePage("Not found", "Filing not found", "No filing has this address."));
}

// All company and filing text is HTML-escaped; the period of report appears only when the filing
// has one.
std::string filingPage(const market::Asset& company, const market::Filing& f) {
  std::string body = "<main class=\"card\"><span class=\"badge\">Form " + text::htmlEscape(f.form) + "</span><h1>" +
                     text::htmlEscape(company.name) + "</h1><p>" + text::htmlEscape(f.description) +
                     "</p><p class=\"muted\">Filed " + text::htmlEscape(market::isoDate(f.filedDate));
  if (f.reportDate) body += " · Period of report " + text::htmlEscape(market::isoDate(*f.reportDate));
  body += "</p><p class=\"muted\">Accession number <code>" + text::htmlEscape(f.accessionNo) + "</code> · CIK <code>" +
          text::htmlEscape(f.cik) + "</code> · Filed by " + text::htmlEscape(f.filer) +
          "</p><p class=\"muted\">Simulated filing from the Vask reference server.</p></main>";
  return web::htmlDocument(f.form + " · " + company.symbol, body);
}

}  // namespace

void registerFilingRoutes(http::Router& router, AppContext& app) {
  // A stock's filings list is served with its other company data (routes_asset_stock.cpp).
  router.add("GET", "/insider/aggregated", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const market::Asset& asset = requireAsset(app, ctx.query("symbol").value_or(""));
    // Days defaults to 90 and is bounded to 1..730 by intQuery.
    const int days = ctx.intQuery("days", 90, 1, 730);
    const std::int64_t now = app.market.now();
    const market::CivilDay today = market::utcDayOf(now);
    // Trades from the UTC day that lies days before today through today, read at the current
    // instant.
    const auto trades = market::insiderTrades(app.market, asset, today - days, today, now);
    ctx.sendJson(200, insiderAggregateJson(asset.symbol, days, market::isoTimestamp(now), trades));
  });

  // /Archives/edgar/data/<cik>/<accession without dashes>/<accession>-index.htm
  router.add("GET", "/Archives/edgar/data/{cik}/{folder}/{file}", {.auth = AuthMode::None}, [&app](RequestContext& ctx) {
      const std::string cik = ctx.param("cik");
    const std::string folder = ctx.param("folder");
    if (!allDigits(cik) || cik.size() > 10 || !allDigits(folder) || folder.size() != 18) return notFoundPage(ctx);
    // For example, folder 000032019324000123 becomes 0000320193-24-000123.
    const std::string accession = folder.substr(0, 10) + "-" + folder.substr(10, 2) + "-" + folder.substr(12);
    // The file name must be that accession plus "-index.htm", so the three path parts agree.
    if (ctx.param("file") != accession + "-index.htm") return notFoundPage(ctx);
    // Pads the CIK to ten digits; "320193" becomes "0000320193". The size check above keeps the
    // pad count from going negative.
    const std::string padded = std::string(10 - cik.size(), '0') + cik;
    // A linear scan over all assets. The first asset with this CIK that has the filing is shown.
    for (const market::Asset& a : app.market.assets()) {
      if (market::companyCik(a) != padded) continue;
      if (const auto f = market::findFiling(app.market, a, accession, app.market.now())) {
        web::sendHtml(ctx.res, 200, filingPage(a, *f));
        return;
      }
    }
    notFoundPage(ctx);
  });

  app.status.add("dashboard", {"SEC filings", "/stocks/AAPL/filings?limit=5"});
  app.status.add("dashboard", {"Insider activity", "/insider/aggregated?symbol=AAPL&days=90"});
}

}  // namespace vask::routes
