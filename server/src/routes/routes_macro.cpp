// The economic calendar and the Federal Reserve's meetings.
#include "errors.h"
#include "http/request_context.h"
#include "market/macro_calendar.h"
#include "market/market_engine.h"
#include "routes/macro_json.h"
#include "routes/routes.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

// Registers the economic calendar and FOMC routes. Each request builds a MacroCalendar from the
// market's seed and reads it at the market's current time. The calendar route lists events in a
// window of days around now. The FOMC route lists Fed meetings from 60 days back to 400 days
// ahead, picks the next undecided one and reports the policy rate range with its midpoint.
void registerMacroRoutes(http::Router& router, AppContext& app) {
  // The week behind and the three weeks ahead: [{date, name, importance, previous, forecast, actual, ...}].
  router.add("GET", "/dashboard/economic-calendar", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::int64_t now = app.market.now();
    const int back = ctx.intQuery("daysBack", 7, 0, 60);
    const int ahead = ctx.intQuery("daysAhead", 21, 0, 90);
    const market::MacroCalendar calendar(app.market.seed());
    json list = json::array();
    // The window runs from now minus back days to now plus ahead days, in milliseconds; for
    // example, 7 and 21 span 28 days.
    for (const auto& e : calendar.events(now - back * market::kMillisPerDay, now + ahead * market::kMillisPerDay, now))
      list.push_back(macroEventJson(e));
    ctx.sendJson(200, list);
  });

  router.add("GET", "/dashboard/fomc-schedule", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::int64_t now = app.market.now();
    const market::MacroCalendar calendar(app.market.seed());
    const market::CivilDay today = market::utcDayOf(now);
    json upcoming = json::array();
    json next = nullptr;
    for (const auto& m : calendar.meetings("FED", today - 60, today + 400, now)) {
      // Drops meetings that are decided, already held and ended before today. A decided meeting
      // that ends today stays in the list.
      if (m.decision && m.timeMs <= now && m.endDate < today) continue;
      // nextMeeting is the first undecided meeting in the order meetings() returns, or null when
      // none falls in the horizon.
      if (next.is_null() && !m.decision) next = meetingJson(m);
      upcoming.push_back(meetingJson(m));
    }
    const auto [low, high] = calendar.policyRate("FED", now);
    // The midpoint of the range; for example, 4.25 and 4.5 give 4.375.
    ctx.sendJson(200, {{"nextMeeting", next}, {"upcoming", upcoming}, {"currentRate", (low + high) / 2},
                       {"currentRange", {{"low", low}, {"high", high}}}});
  });

  app.status.add("macro", {"Economic calendar", "/dashboard/economic-calendar"});
  app.status.add("macro", {"FOMC schedule", "/dashboard/fomc-schedule"});
}

}  // namespace vask::routes
