// Idempotency records, application configuration and telemetry.
#include "db/sqlite_repositories.h"

#include "util/text.h"

namespace vask::db {

// Builds the full repository bundle over one Database. The Sqlite repositories and the asset note
// repository keep a reference to db rather than a copy, so db must outlive the returned
// Repositories.
Repositories makeSqliteRepositories(Database& db) {
  Repositories r;
  r.users = std::make_unique<SqliteUserRepository>(db);
  r.sessions = std::make_unique<SqliteSessionRepository>(db);
  r.idempotency = std::make_unique<SqliteIdempotencyRepository>(db);
  r.appConfig = std::make_unique<SqliteAppConfigRepository>(db);
  r.telemetry = std::make_unique<SqliteTelemetryRepository>(db);
  r.identities = std::make_unique<SqliteIdentityRepository>(db);
  r.chats = chat::makeSqliteChatStore(db);
  r.assetNotes = makeSqliteAssetNoteRepository(db);
  return r;
}

// ---- idempotency ---------------------------------------------------------------------------

std::optional<StoredResponse> SqliteIdempotencyRepository::find(const std::string& userId, const std::string& path,
                                                                 const std::string& key, std::int64_t notBefore) {
  return db_.read([&](Connection& c) -> std::optional<StoredResponse> {
    // Records with created_at before notBefore are treated as absent even if save has not purged
    // them yet. The stored request hash comes back alongside the saved status, content type and
    // body.
    auto st = c.prepare(
        "SELECT request_hash, status, content_type, body FROM idempotency_keys "
        "WHERE user_id = ? AND path = ? AND key = ? AND created_at >= ?");
    st.bindAll(userId, path, key, notBefore);
    if (!st.step()) return std::nullopt;
    return StoredResponse{st.getBlob(0), static_cast<int>(st.getInt(1)), st.getText(2), st.getBlob(3)};
  });
}

void SqliteIdempotencyRepository::save(const std::string& userId, const std::string& path, const std::string& key,
                                       const StoredResponse& response, std::int64_t now, std::int64_t purgeBefore) {
  db_.write([&](Connection& c) {
    // Runs on every save and purges expired records of all users, not only this one, before the
    // new record is written.
    c.prepare("DELETE FROM idempotency_keys WHERE created_at < ?").bind(1, purgeBefore).run();
    // A second save for the same user, path and key replaces the earlier record and resets
    // created_at to now, which restarts its window.
    c.prepare(
         "INSERT INTO idempotency_keys(user_id, path, key, request_hash, status, content_type, body, created_at) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user_id, path, key) DO UPDATE SET "
         "request_hash = excluded.request_hash, status = excluded.status, content_type = excluded.content_type, "
         "body = excluded.body, created_at = excluded.created_at")
        .bind(1, userId)
        .bind(2, path)
        .bind(3, key)
        .bindBlob(4, response.requestHash)
        .bind(5, response.status)
        .bind(6, response.contentType)
        .bindBlob(7, response.body)
        .bind(8, now)
        .run();
  });
}

// ---- application configuration ------------------------------------------------------------

std::vector<Announcement> SqliteAppConfigRepository::activeAnnouncements() {
  return db_.read([&](Connection& c) {
    std::vector<Announcement> out;
    // Only rows with active = 1 are returned, highest priority first; among equal priorities,
    // later-inserted rows with a higher rowid come first.
    auto st = c.prepare(
        "SELECT id, type, presentation, title, mode, subtitle, body_markdown, icon, accent_color, cta_label, cta_url, "
        "secondary_label, dismissible, platforms, locale, min_version, max_version, starts_at, ends_at, priority "
        "FROM announcements WHERE active = 1 ORDER BY priority DESC, rowid DESC");
    while (st.step()) {
      Announcement a;
      a.id = st.getText(0);
      a.type = st.getText(1);
      a.presentation = st.getText(2);
      a.title = st.getText(3);
      a.mode = st.getText(4);
      // Columns 5 to 11 and 13 to 18 may be NULL and map to empty optionals, while columns 0 to 4
      // are read as plain text.
      a.subtitle = st.getTextOrNull(5);
      a.bodyMarkdown = st.getTextOrNull(6);
      a.icon = st.getTextOrNull(7);
      a.accentColor = st.getTextOrNull(8);
      a.ctaLabel = st.getTextOrNull(9);
      a.ctaUrl = st.getTextOrNull(10);
      a.secondaryLabel = st.getTextOrNull(11);
      a.dismissible = st.getInt(12) != 0;
      a.platforms = st.getTextOrNull(13);
      a.locale = st.getTextOrNull(14);
      a.minVersion = st.getTextOrNull(15);
      a.maxVersion = st.getTextOrNull(16);
      a.startsAt = st.getTextOrNull(17);
      a.endsAt = st.getTextOrNull(18);
      a.priority = st.getInt(19);
      out.push_back(std::move(a));
    }
    return out;
  });
}

std::vector<Release> SqliteAppConfigRepository::activeReleases() {
  return db_.read([&](Connection& c) {
    std::vector<Release> out;
    // Only active releases are listed, newest id first; platform is read as nullable, so a release
    // may carry no platform.
    auto st = c.prepare(
        "SELECT platform, latest_version, min_supported_version, title, body, illustration, cta_label, cta_url, "
        "secondary_label, dismissible FROM app_releases WHERE active = 1 ORDER BY id DESC");
    while (st.step()) {
      Release r;
      r.platform = st.getTextOrNull(0);
      r.latestVersion = st.getText(1);
      r.minSupportedVersion = st.getTextOrNull(2);
      r.title = st.getTextOrNull(3);
      r.body = st.getTextOrNull(4);
      r.illustration = st.getTextOrNull(5);
      r.ctaLabel = st.getTextOrNull(6);
      r.ctaUrl = st.getTextOrNull(7);
      r.secondaryLabel = st.getTextOrNull(8);
      r.dismissible = st.getInt(9) != 0;
      out.push_back(std::move(r));
    }
    return out;
  });
}

bool SqliteAppConfigRepository::announcementExists(const std::string& id) {
  return db_.read([&](Connection& c) {
    auto st = c.prepare("SELECT 1 FROM announcements WHERE id = ?");
    st.bind(1, id);
    // True when at least one row with this id exists, whether or not it is active.
    return st.step();
  });
}

void SqliteAppConfigRepository::dismiss(const std::string& announcementId, const std::optional<std::string>& userId,
                                        const std::optional<std::string>& deviceId, std::int64_t now) {
  db_.write([&](Connection& c) {
    // ON CONFLICT DO NOTHING with no target ignores a repeat that hits any unique constraint, so
    // the first dismissed_at is kept.
    c.prepare(
         "INSERT INTO announcement_dismissals(announcement_id, user_id, device_id, dismissed_at) VALUES (?, ?, ?, ?) "
         "ON CONFLICT DO NOTHING")
        .bindAll(announcementId, userId, deviceId, now)
        .run();
  });
}

std::set<std::string> SqliteAppConfigRepository::dismissedIds(const std::optional<std::string>& userId,
                                                              const std::optional<std::string>& deviceId) {
  return db_.read([&](Connection& c) {
    std::set<std::string> out;
    // The numbered placeholders ?1 and ?2 let each bound value be used twice. A missing userId or
    // deviceId disables its branch, so with both missing the set is empty; the set also merges an
    // id dismissed under both user and device.
    auto st = c.prepare(
        "SELECT announcement_id FROM announcement_dismissals "
        "WHERE (?1 IS NOT NULL AND user_id = ?1) OR (?2 IS NOT NULL AND device_id = ?2)");
    st.bindAll(userId, deviceId);
    while (st.step()) out.insert(st.getText(0));
    return out;
  });
}

// ---- telemetry -------------------------------------------------------------------------------

bool SqliteTelemetryRepository::isOptedOut(const std::string& userId) {
  return db_.read([&](Connection& c) {
    auto st = c.prepare("SELECT opted_out FROM analytics_preferences WHERE user_id = ?");
    st.bind(1, userId);
    // A user with no preference row counts as not opted out.
    return st.step() && st.getInt(0) != 0;
  });
}

void SqliteTelemetryRepository::setOptedOut(const std::string& userId, bool optedOut, std::int64_t now) {
  db_.write([&](Connection& c) {
    // Keeps one row per user; a later call overwrites the flag and updated_at.
    c.prepare(
         "INSERT INTO analytics_preferences(user_id, opted_out, updated_at) VALUES (?, ?, ?) "
         "ON CONFLICT(user_id) DO UPDATE SET opted_out = excluded.opted_out, updated_at = excluded.updated_at")
        .bindAll(userId, optedOut, now)
        .run();
  });
}

std::size_t SqliteTelemetryRepository::insertEvents(const std::optional<std::string>& userId,
                                                    const std::vector<TelemetryEvent>& events, std::int64_t now,
                                                    std::size_t maxRows) {
  return db_.write([&](Connection& c) {
    std::size_t added = 0;
    for (const auto& e : events) {
      // Duplicate event ids are skipped silently, so a resent batch does not add duplicate rows.
      c.prepare(
           "INSERT INTO analytics_events(event_id, user_id, name, metadata, occurred_at, received_at) "
           "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(event_id) DO NOTHING")
          .bindAll(e.eventId, userId, e.name, e.metadata, e.occurredAt, now)
          .run();
      added += static_cast<std::size_t>(c.changes());
    }
    // Ids only grow, so everything at or below (newest id - cap) is the overflow.
    c.prepare("DELETE FROM analytics_events WHERE id <= (SELECT max(id) FROM analytics_events) - ?")
        .bind(1, static_cast<std::int64_t>(maxRows))
        .run();
    // added counts new inserts, including any that the cap may have just removed. Example for the
    // cap: with max id 5000 and maxRows 1000, ids up to 4000 are deleted, leaving ids 4001 to
    // 5000.
    return added;
  });
}

void SqliteTelemetryRepository::recordPing(const std::string& deviceId, const std::optional<std::string>& userId,
                                           const std::string& app, const std::string& platform, std::int64_t now,
                                           std::size_t maxRows) {
  db_.write([&](Connection& c) {
    // ?5 fills both first_seen_at and last_seen_at for a new device. For a known device
    // first_seen_at is kept, ping_count goes up by one, and a missing userId keeps the previously
    // recorded user_id through coalesce.
    c.prepare(
         "INSERT INTO app_sessions(device_id, user_id, app, platform, first_seen_at, last_seen_at, ping_count) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 1) ON CONFLICT(device_id) DO UPDATE SET "
         "user_id = coalesce(excluded.user_id, app_sessions.user_id), app = excluded.app, "
         "platform = excluded.platform, last_seen_at = excluded.last_seen_at, ping_count = app_sessions.ping_count + 1")
        .bindAll(deviceId, userId, app, platform, now)
        .run();
    // LIMIT -1 OFFSET maxRows selects every row after the maxRows most recently seen devices.
    // Example: maxRows 1000 with 1003 rows deletes the 3 least recently seen; maxRows 0 deletes
    // all, including the row just written.
    c.prepare(
         "DELETE FROM app_sessions WHERE device_id IN (SELECT device_id FROM app_sessions "
         "ORDER BY last_seen_at DESC LIMIT -1 OFFSET ?)")
        .bind(1, static_cast<std::int64_t>(maxRows))
        .run();
  });
}

void SqliteTelemetryRepository::recordAppInstance(const std::string& userId, const std::string& appInstanceId,
                                                  const std::string& platform, std::int64_t now) {
  db_.write([&](Connection& c) {
    // One row per user and instance id; reporting again refreshes platform and updated_at, which
    // also decides which instances survive the trim below.
    c.prepare(
         "INSERT INTO analytics_app_instances(user_id, app_instance_id, platform, updated_at) VALUES (?, ?, ?, ?) "
         "ON CONFLICT(user_id, app_instance_id) DO UPDATE SET platform = excluded.platform, "
         "updated_at = excluded.updated_at")
        .bindAll(userId, appInstanceId, platform, now)
        .run();
    // A user keeps the 20 most recent instances; older installs are forgotten.
    c.prepare(
         "DELETE FROM analytics_app_instances WHERE user_id = ?1 AND app_instance_id NOT IN ("
         "SELECT app_instance_id FROM analytics_app_instances WHERE user_id = ?1 ORDER BY updated_at DESC LIMIT 20)")
        .bind(1, userId)
        .run();
  });
}

json SqliteTelemetryRepository::claimAttribution(const std::string& userId, const std::optional<std::string>& token,
                                                 const json& fingerprint, std::int64_t now) {
  return db_.write([&](Connection& c) {
    auto existing = c.prepare("SELECT summary FROM attribution_claims WHERE user_id = ?");
    existing.bind(1, userId);
    // An existing claim wins: its stored summary is returned unchanged and nothing is written.
    // Parsing with exceptions off yields a discarded value for unreadable text, which falls
    // through and rebuilds the claim.
    if (existing.step()) {
      json summary = json::parse(existing.getText(0), nullptr, false);
      if (!summary.is_discarded()) return summary;
    }
    // Defaults before any link lookup: source is deep_link whenever a token was sent, even one
    // that matches no link, and direct otherwise.
    json acquisition = {{"source", token ? "deep_link" : "direct"}, {"campaign", nullptr}, {"medium", nullptr}};
    json summary = {{"claimed", true}, {"matched", false}, {"gclid", nullptr}, {"msclkid", nullptr}};
    if (token) {
      auto link = c.prepare("SELECT source, campaign, medium, gclid, msclkid FROM attribution_links WHERE token = ?");
      link.bind(1, *token);
      // Only a matching token sets matched, and NULL link columns leave the defaults. Example: a
      // link with campaign NULL keeps campaign null while source takes the link's value.
      if (link.step()) {
        summary["matched"] = true;
        // Keys line up with the first three selected columns, so the array order must follow the
        // SELECT.
        const char* acquisitionKeys[] = {"source", "campaign", "medium"};
        for (int i = 0; i < 3; ++i)
          if (auto v = link.getTextOrNull(i)) acquisition[acquisitionKeys[i]] = *v;
        if (auto v = link.getTextOrNull(3)) summary["gclid"] = *v;
        if (auto v = link.getTextOrNull(4)) summary["msclkid"] = *v;
      }
    }
    summary["acquisition"] = acquisition;
    // claimedAt holds now as ISO text, while the claimed_at column stores the raw number.
    summary["claimedAt"] = text::isoTime(now);
    // Upsert because a row with an unparseable summary may already exist for this user; it is
    // replaced along with its token and fingerprint.
    c.prepare(
         "INSERT INTO attribution_claims(user_id, token, fingerprint, summary, claimed_at) VALUES (?, ?, ?, ?, ?) "
         "ON CONFLICT(user_id) DO UPDATE SET token = excluded.token, fingerprint = excluded.fingerprint, "
         "summary = excluded.summary, claimed_at = excluded.claimed_at")
        .bindAll(userId, token, dumpJson(fingerprint), dumpJson(summary), now)
        .run();
    return summary;
  });
}

}  // namespace vask::db
