/*
 * Pure decisions behind the app config answer: parsing and comparing dotted versions, choosing one
 * announcement and deriving a version status. selectAnnouncement walks rows in the given order and
 * filters each by platform list, locale, version bounds, time window and dismissal. versionPolicy
 * picks one release row and compares the client's version with its minimum supported and latest
 * versions. An unreadable bound or time excludes an announcement, while an unreadable release
 * version just leaves the status "ok".
 */
#include "app_config_policy.h"

#include <charconv>

#include "util/text.h"

namespace vask::appconfig {

// Each dot-separated piece must be a non-empty decimal integer consumed completely. "1.2.3" gives
// {1,2,3}, while "1..2", "1.2.", "v1", "1.-2", a piece too large for int, or a fifth part give
// nullopt.
std::optional<std::vector<int>> parseVersion(const std::string& text) {
  std::vector<int> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    const std::string_view piece(text.data() + start, (dot == std::string::npos ? text.size() : dot) - start);
    int v = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (piece.empty() || ec != std::errc() || p != piece.data() + piece.size() || v < 0) return std::nullopt;
    parts.push_back(v);
    // The fifth part is rejected right after it is pushed, so four is the maximum.
    if (parts.size() > 4) return std::nullopt;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Absent trailing parts count as 0, so {1,2} equals {1,2,0} and {1,2,0,1} is greater than both.
int compareVersions(const std::vector<int>& a, const std::vector<int>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = i < a.size() ? a[i] : 0;
    const int y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

namespace {
// Each trimmed, lower-cased item is compared exactly with value, which is not lowered here. "ios,
// Android" contains "android" but not "Android". Empty items are skipped, so an empty value never
// matches.
bool listContains(const std::string& commaList, const std::string& value) {
  std::size_t start = 0;
  // Using <= keeps a trailing empty item in the loop; the break on a missing comma ends it.
  while (start <= commaList.size()) {
    const auto comma = commaList.find(',', start);
    const std::string item =
        text::toLower(text::trim(commaList.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (!item.empty() && item == value) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

// A bound that cannot be read excludes the row rather than showing it to everyone.
bool withinVersions(const db::Announcement& a, const std::optional<std::string>& version) {
  // Without bounds even an unknown version matches. With any bound, an unknown or unreadable
  // client version is excluded.
  if (!a.minVersion && !a.maxVersion) return true;
  if (!version) return false;
  const auto v = parseVersion(*version);
  if (!v) return false;
  if (a.minVersion) {
    const auto lo = parseVersion(*a.minVersion);
    if (!lo || compareVersions(*v, *lo) < 0) return false;
  }
  if (a.maxVersion) {
    const auto hi = parseVersion(*a.maxVersion);
    if (!hi || compareVersions(*v, *hi) > 0) return false;
  }
  return true;
}

// startsAt is inclusive and endsAt exclusive; now equal to endsAt already hides the row.
bool withinTime(const db::Announcement& a, std::int64_t now) {
  if (a.startsAt) {
    const auto t = text::parseIsoTime(*a.startsAt);
    if (!t || now < *t) return false;
  }
  if (a.endsAt) {
    const auto t = text::parseIsoTime(*a.endsAt);
    if (!t || now >= *t) return false;
  }
  return true;
}

}  // namespace

// The first row passing every filter wins. Only rows in "once_forever" mode are hidden by
// dismissal; other modes show again even if dismissed. The row's locale is lower-cased, while
// client.locale is compared as given.
std::optional<db::Announcement> selectAnnouncement(const std::vector<db::Announcement>& rows,
                                                   const ClientFacts& client,
                                                   const std::set<std::string>& dismissed) {
  for (const auto& a : rows) {
    if (a.platforms && !listContains(*a.platforms, client.platform)) continue;
    if (a.locale && text::toLower(*a.locale) != client.locale) continue;
    if (!withinVersions(a, client.version)) continue;
    if (!withinTime(a, client.nowMillis)) continue;
    if (a.mode == "once_forever" && dismissed.count(a.id)) continue;
    return a;
  }
  return std::nullopt;
}

// An exact platform match stops the search at once, and the first platform-less row is only a
// fallback. For rows [any, ios], an "ios" client gets the ios row and an "android" client gets the
// first.
VersionPolicy versionPolicy(const std::vector<db::Release>& releases, const ClientFacts& client) {
  const db::Release* chosen = nullptr;
  for (const auto& r : releases) {
    if (r.platform && text::toLower(*r.platform) == client.platform) {
      chosen = &r;
      break;
    }
    if (!r.platform && !chosen) chosen = &r;
  }
  VersionPolicy p;
  if (!chosen) return p;
  p.latestVersion = chosen->latestVersion;
  if (!client.version) return p;  // an unknown version is never told to update
  const auto v = parseVersion(*client.version);
  if (!v) return p;
  if (chosen->minSupportedVersion) {
    const auto min = parseVersion(*chosen->minSupportedVersion);
    // An unreadable minimum is ignored rather than forcing an update.
    if (min && compareVersions(*v, *min) < 0) {
      p.versionStatus = "update_required";
      p.forceUpdate = *chosen;
      return p;
    }
  }
  const auto latest = parseVersion(chosen->latestVersion);
  // With an unreadable latest version the status stays "ok", though latestVersion is still
  // reported.
  if (latest && compareVersions(*v, *latest) < 0) p.versionStatus = "update_available";
  return p;
}

}  // namespace vask::appconfig
