// Telemetry ingest: analytics events, the opt-out, session pings, install attribution and the
// app-measurement instance id. Stored in bounded tables and never echoed.
#include "errors.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "routes/routes.h"
#include "telemetry_ingest.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {
const http::RouteOptions kAnyone{.auth = AuthMode::Optional, .rateClass = "telemetry"};
const http::RouteOptions kSignedIn{.auth = AuthMode::Required, .rateClass = "telemetry"};
}  // namespace

void registerTelemetryRoutes(http::Router& router, AppContext& app) {
  router.add("POST", "/analytics/event", kAnyone, [&app](RequestContext& ctx) {
    // The uploaded batch is parsed against the server clock's current time.
    const auto events = telemetry::parseUpload(ctx.body(), app.clock.nowMillis());
    std::optional<std::string> userId;
    // Anonymous callers leave userId empty, and their events are stored without an account.
    if (ctx.user) userId = ctx.user->id;
    // An opted-out account's events are accepted and dropped, so the client cannot tell.
    if (!userId || !app.repos.telemetry->isOptedOut(*userId))
      app.repos.telemetry->insertEvents(userId, events, app.clock.nowMillis(), app.config.telemetryMaxRows);
    // The 202 and its count are the same whether the events were stored or dropped.
    ctx.sendJson(202, {{"received", events.size()}});
  });

  router.add("POST", "/analytics/opt-out", kSignedIn, [&app](RequestContext& ctx) {
    // The flag is required to be a JSON boolean.
    const bool optedOut = http::requireBool(ctx.body(), "optedOut", "optedOut");
    app.repos.telemetry->setOptedOut(ctx.requireUser().id, optedOut, app.clock.nowMillis());
    ctx.sendJson(200, {{"optedOut", optedOut}});
  });

  router.add("POST", "/sessions/ping", kAnyone, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto deviceId = http::requireString(body, "deviceId", "deviceId", 128);
    // Omitted app and platform values are recorded as "unknown".
    const auto appName = http::optionalString(body, "app", "app", 64).value_or("unknown");
    const auto platform = http::optionalString(body, "platform", "platform", 32).value_or("unknown");
    std::optional<std::string> userId;
    if (ctx.user) userId = ctx.user->id;
    app.repos.telemetry->recordPing(deviceId, userId, appName, platform, app.clock.nowMillis(),
                                    app.config.telemetryMaxRows);
    ctx.sendJson(200, {{"ok", true}});
  });

  router.add("POST", "/attribution/claim", kSignedIn, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto token = http::optionalString(body, "token", "token", 256);
    const auto fp = body.find("fingerprint");
    // The fingerprint may be absent, null or an object. Any other JSON type is a 400.
    if (fp != body.end() && !fp->is_null() && !fp->is_object())
      throw ApiError::badRequest("fingerprint must be an object");
    // Only the known fingerprint fields are kept, each short.
    json fingerprint = json::object();
    // Only the listed keys are copied, each read with a 64-character limit. Any other key in the
    // object is ignored.
    if (fp != body.end() && fp->is_object())
      for (const char* key : {"os", "locale", "timezone", "screen", "appVersion", "distribution"})
        if (auto v = http::optionalString(*fp, key, key, 64)) fingerprint[key] = *v;
    std::optional<std::string> claimToken;
    // An empty token is treated the same as no token.
    if (token && !token->empty()) claimToken = token;
    // The reply is whatever claimAttribution returns for this user.
    ctx.sendJson(200, app.repos.telemetry->claimAttribution(ctx.requireUser().id, claimToken, fingerprint,
                                                            app.clock.nowMillis()));
  });

  router.add("POST", "/analytics/app-instance", kSignedIn, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    // The instance id is required and limited to 128 characters, while platform falls back to
    // "unknown".
    const auto instanceId = http::requireString(body, "appInstanceId", "appInstanceId", 128);
    const auto platform = http::optionalString(body, "platform", "platform", 32).value_or("unknown");
    app.repos.telemetry->recordAppInstance(ctx.requireUser().id, instanceId, platform, app.clock.nowMillis());
    ctx.sendJson(200, {{"ok", true}});
  });
}

}  // namespace vask::routes
