// Account management: deletion, push device tokens and the terms page the account screens link to.
#include "errors.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "log.h"
#include "routes/routes.h"
#include "web/html_page.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

void registerAccountRoutes(http::Router& router, AppContext& app) {
  // The default address of the app's "terms" links; an operator points the web build's
  // VASK_TERMS_URL at their own terms instead.
  router.add("GET", "/legal/terms", {.auth = AuthMode::None}, [](RequestContext& ctx) {
    web::sendHtml(ctx.res, 200,
                  web::messagePage("Terms of use · Vask Terminal", "Terms of use",
                                   "This is a local Vask Terminal server. Its operator publishes the terms of use "
                                   "that apply to it; ask them for the current text."));
  });

  // Removes the user and every row the user owns, in every table (see db/migrations.h).
  router.add("DELETE", "/users/me", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const std::string id = ctx.requireUser().id;
    if (!app.repos.users->deleteWithOwnedRows(id)) throw ApiError::unauthorized("Invalid or expired access token");
    log::info("user_deleted", {{"user", id}});
    ctx.sendNoContent();
  });

  router.add("POST", "/users/me/device-tokens", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto token = http::requireString(body, "token", "Token", 4096);
    const auto platform = http::optionalString(body, "platform", "Platform", 32).value_or("unknown");
    app.repos.users->upsertDeviceToken(token, ctx.requireUser().id, platform, app.clock.nowMillis());
    ctx.sendJson(200, {{"ok", true}});
  });

  router.add("DELETE", "/users/me/device-tokens", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const auto token = http::requireString(ctx.body(), "token", "Token", 4096);
    // Someone else's token answers exactly like an unknown one.
    if (!app.repos.users->removeDeviceToken(token, ctx.requireUser().id))
      throw ApiError::notFound("Device token not found");
    ctx.sendNoContent();
  });
}

}  // namespace vask::routes
