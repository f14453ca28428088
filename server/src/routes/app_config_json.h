// The wire form of GET /app/config: the version policy, the announcement and the switches.
#pragma once

#include <optional>

#include "app_config_policy.h"
#include "db/repositories.h"
#include "util/json.h"

namespace vask::routes {

json announcementJson(const db::Announcement& a);
// The blocking update screen of a release the client's version is below (texts default when unset).
json forceUpdateJson(const db::Release& release);
json appConfigJson(const appconfig::VersionPolicy& policy, const std::optional<db::Announcement>& announcement,
                   bool optionsFlowEnabled);

}  // namespace vask::routes
