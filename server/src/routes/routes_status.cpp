// Status groups: each service of a group is probed by running its GET route in-process.
#include "errors.h"
#include "http/request_context.h"
#include "routes/routes.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

void registerStatusRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/status/{group}", {.auth = AuthMode::None, .rateClass = "status"}, [&app](RequestContext& ctx) {
    const std::string& group = ctx.param("group");
    if (!app.status.hasGroup(group)) throw ApiError::notFound("Unknown status group");
    json services = json::array();
    int ok = 0;
    for (const auto& probe : app.status.probes(group)) {
      const auto r = app.http.probe(probe.path);
      // Only 2xx statuses count as healthy. A 204 passes, while a 3xx redirect is reported as
      // failing.
      const bool healthy = r.status >= 200 && r.status < 300;
      json s = {{"name", probe.name},
                {"path", probe.path.substr(0, probe.path.find('?'))},
                {"ok", healthy},
                {"latencyMs", r.latencyMs}};
      if (!healthy) s["error"] = r.error;
      ok += healthy ? 1 : 0;
      services.push_back(std::move(s));
    }
    // Kept out of caches because each answer reflects probes run for that request.
    ctx.res.set_header("Cache-Control", "no-store");
    ctx.sendJson(200, {{"ok", ok}, {"total", services.size()}, {"services", services}});
  });
}

}  // namespace vask::routes
