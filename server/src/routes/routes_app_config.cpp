// Application configuration: version policy, announcements, feature switches.
#include "app_config_policy.h"
#include "errors.h"
#include "http/request_context.h"
#include "routes/app_config_json.h"
#include "routes/routes.h"
#include "util/text.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

// X-Device-Id identifies a signed-out install; anything odd is ignored rather than stored.
std::optional<std::string> deviceIdOf(const httplib::Request& req) {
  // A missing header reads as an empty string, so it falls into the empty check below.
  const std::string id = req.get_header_value("X-Device-Id");
  if (id.empty() || id.size() > 128) return std::nullopt;
  // Only printable ASCII without space (0x21–0x7E) passes. One tab, space or UTF-8 byte discards
  // the whole id.
  for (unsigned char c : id)
    if (c < 0x21 || c > 0x7E) return std::nullopt;
  return id;
}

// Bad input never fails the request here: each fact falls back to a default the policy functions
// can match against.
appconfig::ClientFacts clientFacts(const RequestContext& ctx, std::int64_t now) {
  appconfig::ClientFacts f;
  f.platform = text::toLower(ctx.query("platform").value_or(""));
  // A platform longer than 32 characters is blanked rather than cut short.
  if (f.platform.size() > 32) f.platform.clear();
  const auto version = ctx.query("version");
  // The version is kept only when it parses and is not "0.0.0"; otherwise it stays at its default.
  if (version && *version != "0.0.0" && appconfig::parseVersion(*version)) f.version = *version;
  // Locale collapses to two values: any value starting with "es" after lower-casing ("ES-mx",
  // "es") gives "es"; anything else, or no locale, gives "en".
  f.locale = text::toLower(ctx.query("locale").value_or("en")).rfind("es", 0) == 0 ? "es" : "en";
  f.nowMillis = now;
  return f;
}

}  // namespace

void registerAppConfigRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/app/config", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const auto facts = clientFacts(ctx, app.clock.nowMillis());
    const auto userId = ctx.user ? std::optional<std::string>(ctx.user->id) : std::nullopt;
    // Dismissals are looked up by the signed-in user, the device id, or both, so a signed-out
    // install still hides what it dismissed.
    const auto dismissed = app.repos.appConfig->dismissedIds(userId, deviceIdOf(ctx.req));
    const auto announcement = appconfig::selectAnnouncement(app.repos.appConfig->activeAnnouncements(), facts, dismissed);
    const auto policy = appconfig::versionPolicy(app.repos.appConfig->activeReleases(), facts);
    // The answer depends on the user, the device and the current time, so it must not be cached.
    ctx.res.set_header("Cache-Control", "no-store");
    ctx.sendJson(200, appConfigJson(policy, announcement, app.config.optionsFlowEnabled));
  });

  router.add("POST", "/app/announcement/{id}/dismiss", {.auth = AuthMode::Optional}, [&app](RequestContext& ctx) {
    const std::string& id = ctx.param("id");
    // The length check runs before the lookup, so an oversized id never reaches the repository.
    if (id.size() > 200 || !app.repos.appConfig->announcementExists(id))
      throw ApiError::notFound("Announcement not found");
    const auto userId = ctx.user ? std::optional<std::string>(ctx.user->id) : std::nullopt;
    const auto deviceId = deviceIdOf(ctx.req);
    // With neither a user nor a valid device id, nothing is recorded, but the reply still reports
    // the announcement as dismissed.
    if (userId || deviceId) app.repos.appConfig->dismiss(id, userId, deviceId, app.clock.nowMillis());
    ctx.sendJson(200, {{"dismissed", true}});
  });
}

}  // namespace vask::routes
