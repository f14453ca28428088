/*
 * Builds the GET /app/config response from the version policy, the optional announcement and the
 * options-flow switch. Parts that are absent become JSON null, and optional texts are left out.
 */
#include "routes/app_config_json.h"

namespace vask::routes {

namespace {
// Optional texts are left out when unset or empty.
void putIf(json& j, const char* key, const std::optional<std::string>& v) {
  // An empty string counts as unset, so "" is never sent for these keys.
  if (v && !v->empty()) j[key] = *v;
}
}  // namespace

json announcementJson(const db::Announcement& a) {
  json j = {{"id", a.id},     {"type", a.type},   {"presentation", a.presentation},
            {"title", a.title}, {"mode", a.mode}, {"dismissible", a.dismissible}};
  putIf(j, "subtitle", a.subtitle);
  putIf(j, "bodyMarkdown", a.bodyMarkdown);
  putIf(j, "icon", a.icon);
  putIf(j, "accentColor", a.accentColor);
  putIf(j, "ctaLabel", a.ctaLabel);
  putIf(j, "ctaUrl", a.ctaUrl);
  putIf(j, "secondaryLabel", a.secondaryLabel);
  return j;
}

json forceUpdateJson(const db::Release& release) {
  // Title, body and illustration fall back to fixed texts only when they are unset. An empty
  // string set there is sent as it is, unlike the putIf fields.
  json f = {{"title", release.title.value_or("Update required")},
            {"body", release.body.value_or("This version is no longer supported. Please update to continue.")},
            {"illustration", release.illustration.value_or("rocket")},
            {"dismissible", release.dismissible}};
  putIf(f, "ctaLabel", release.ctaLabel);
  putIf(f, "ctaUrl", release.ctaUrl);
  putIf(f, "secondaryLabel", release.secondaryLabel);
  return f;
}

json appConfigJson(const appconfig::VersionPolicy& policy, const std::optional<db::Announcement>& announcement,
                   bool optionsFlowEnabled) {
  // The latestVersion, forceUpdate and announcement keys are always present and hold null when
  // unset.
  return {{"versionStatus", policy.versionStatus},
          {"latestVersion", policy.latestVersion ? json(*policy.latestVersion) : json(nullptr)},
          {"forceUpdate", policy.forceUpdate ? forceUpdateJson(*policy.forceUpdate) : json(nullptr)},
          {"announcement", announcement ? announcementJson(*announcement) : json(nullptr)},
          {"optionsFlowEnabled", optionsFlowEnabled}};
}

}  // namespace vask::routes
