// Which announcement and which version status a client gets from GET /app/config. Pure: the
// route passes in the rows and the caller's facts.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "db/repositories.h"

namespace vask::appconfig {

struct ClientFacts {
  std::string platform;                 // lower case; "" when not given
  std::optional<std::string> version;   // nullopt when unknown ("0.0.0", missing or unreadable)
  std::string locale = "en";
  std::int64_t nowMillis = 0;
};

// "1.2.3" → {1,2,3}; nullopt for anything else (at most four numeric parts).
std::optional<std::vector<int>> parseVersion(const std::string& text);
// <0, 0, >0 like strcmp; missing trailing parts count as 0.
int compareVersions(const std::vector<int>& a, const std::vector<int>& b);

// The first announcement (rows come ordered by priority) that targets this client, is inside its
// time window and has not been dismissed.
std::optional<db::Announcement> selectAnnouncement(const std::vector<db::Announcement>& rows,
                                                   const ClientFacts& client, const std::set<std::string>& dismissed);

struct VersionPolicy {
  std::string versionStatus = "ok";  // "ok", "update_available" or "update_required"
  std::optional<std::string> latestVersion;
  std::optional<db::Release> forceUpdate;  // the release that no longer supports the client
};
// The release row for the client's platform (an exact platform beats a row for every platform).
VersionPolicy versionPolicy(const std::vector<db::Release>& releases, const ClientFacts& client);

}  // namespace vask::appconfig
