/*
 * Holds the ordered list of schema migrations, each with its SQL script and the tables whose rows
 * belong to one user, and applies at start the ones not yet applied. applyMigrations records each
 * version in schema_migrations inside the same write transaction as its script. The user-owned
 * registry built from this list drives both account deletion and row counting. A table named in a
 * migration's userOwned list is therefore covered by both without further code.
 */
#include "db/migrations.h"

#include <stdexcept>

#include "log.h"

namespace vask::db {

const std::vector<Migration>& migrations() {
  // The list is a function-local static, built on the first call and then returned by reference.
  // The last field of each entry lists the user-owned tables its script creates, each using the
  // default column user_id.
  static const std::vector<Migration> list = {
      {1,
       "accounts and sessions",
       R"sql(
CREATE TABLE users (
  id            TEXT PRIMARY KEY,
  email         TEXT NOT NULL,
  email_key     TEXT NOT NULL UNIQUE,      -- lower-cased e-mail, the lookup key
  name          TEXT,
  role          TEXT NOT NULL DEFAULT 'USER',
  password_hash TEXT,
  token_epoch   INTEGER NOT NULL DEFAULT 0, -- access tokens carry it; raising it expires them all
  created_at    INTEGER NOT NULL,
  updated_at    INTEGER NOT NULL
);

-- One family per sign-in; every refresh token of the family descends from the first.
CREATE TABLE session_families (
  id             TEXT PRIMARY KEY,
  user_id        TEXT NOT NULL REFERENCES users(id),
  created_at     INTEGER NOT NULL,
  last_used_at   INTEGER NOT NULL,
  revoked_at     INTEGER,
  revoked_reason TEXT
);
CREATE INDEX session_families_user ON session_families(user_id);

CREATE TABLE refresh_tokens (
  token_hash BLOB PRIMARY KEY,              -- SHA-256 of the opaque token
  family_id  TEXT NOT NULL REFERENCES session_families(id),
  user_id    TEXT NOT NULL REFERENCES users(id),
  issued_at  INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  rotated_at INTEGER                          -- set once exchanged for a successor
) WITHOUT ROWID;
CREATE INDEX refresh_tokens_family ON refresh_tokens(family_id);
CREATE INDEX refresh_tokens_user ON refresh_tokens(user_id);

CREATE TABLE password_resets (
  token_hash BLOB PRIMARY KEY,
  user_id    TEXT NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  used_at    INTEGER
) WITHOUT ROWID;
CREATE INDEX password_resets_user ON password_resets(user_id);

CREATE TABLE device_tokens (
  token      TEXT PRIMARY KEY,
  user_id    TEXT NOT NULL REFERENCES users(id),
  platform   TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX device_tokens_user ON device_tokens(user_id);
)sql",
       {{"session_families"}, {"refresh_tokens"}, {"password_resets"}, {"device_tokens"}}},

      {2,
       "idempotency keys",
       R"sql(
CREATE TABLE idempotency_keys (
  user_id      TEXT NOT NULL REFERENCES users(id),
  path         TEXT NOT NULL,
  key          TEXT NOT NULL,
  request_hash BLOB NOT NULL,
  status       INTEGER NOT NULL,
  content_type TEXT NOT NULL,
  body         BLOB NOT NULL,
  created_at   INTEGER NOT NULL,
  PRIMARY KEY (user_id, path, key)
) WITHOUT ROWID;
CREATE INDEX idempotency_keys_created ON idempotency_keys(created_at);
)sql",
       {{"idempotency_keys"}}},

      {3,
       "application configuration",
       R"sql(
-- Edited by the operator (see docs/server.md). Times are ISO 8601 text; NULL means "no limit".
CREATE TABLE announcements (
  id              TEXT PRIMARY KEY,
  type            TEXT NOT NULL DEFAULT 'announcement'
                  CHECK (type IN ('announcement', 'maintenance', 'update_available', 'update_required')),
  presentation    TEXT NOT NULL DEFAULT 'dialog',   -- 'dialog' or 'hero'
  title           TEXT NOT NULL,
  subtitle        TEXT,
  body_markdown   TEXT,
  icon            TEXT,
  accent_color    TEXT,
  cta_label       TEXT,
  cta_url         TEXT,
  secondary_label TEXT,
  dismissible     INTEGER NOT NULL DEFAULT 1,
  mode            TEXT NOT NULL DEFAULT 'once_forever', -- 'once_forever', 'every_open' or 'session'
  platforms       TEXT,   -- comma-separated (macos, windows, linux, web, ios, android) or NULL for all
  locale          TEXT,   -- 'en', 'es', or NULL for every locale
  min_version     TEXT,
  max_version     TEXT,
  starts_at       TEXT,
  ends_at         TEXT,
  priority        INTEGER NOT NULL DEFAULT 0,
  active          INTEGER NOT NULL DEFAULT 1
);

-- Version policy per platform: below min_supported_version a client gets the forced update.
CREATE TABLE app_releases (
  id                    INTEGER PRIMARY KEY,
  platform              TEXT,   -- NULL for every platform
  latest_version        TEXT NOT NULL,
  min_supported_version TEXT,
  title                 TEXT,
  body                  TEXT,
  illustration          TEXT,   -- 'rocket', 'wrench', 'globe' or 'sparkles'
  cta_label             TEXT,
  cta_url               TEXT,
  secondary_label       TEXT,
  dismissible           INTEGER NOT NULL DEFAULT 0,
  active                INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE announcement_dismissals (
  announcement_id TEXT NOT NULL,
  user_id         TEXT REFERENCES users(id),
  device_id       TEXT,
  dismissed_at    INTEGER NOT NULL
);
CREATE UNIQUE INDEX announcement_dismissals_subject
  ON announcement_dismissals(announcement_id, coalesce(user_id, ''), coalesce(device_id, ''));
CREATE INDEX announcement_dismissals_user ON announcement_dismissals(user_id);
)sql",
       {{"announcement_dismissals"}}},

      {4,
       "telemetry",
       R"sql(
CREATE TABLE analytics_events (
  id          INTEGER PRIMARY KEY,
  event_id    TEXT UNIQUE,            -- the client's id; a repeated id is ignored
  user_id     TEXT REFERENCES users(id),
  name        TEXT NOT NULL,
  metadata    TEXT NOT NULL,
  occurred_at INTEGER NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE INDEX analytics_events_user ON analytics_events(user_id);

CREATE TABLE analytics_preferences (
  user_id    TEXT PRIMARY KEY REFERENCES users(id),
  opted_out  INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);

CREATE TABLE app_sessions (
  device_id     TEXT PRIMARY KEY,
  user_id       TEXT REFERENCES users(id),
  app           TEXT NOT NULL,
  platform      TEXT NOT NULL,
  first_seen_at INTEGER NOT NULL,
  last_seen_at  INTEGER NOT NULL,
  ping_count    INTEGER NOT NULL
);
CREATE INDEX app_sessions_user ON app_sessions(user_id);
CREATE INDEX app_sessions_seen ON app_sessions(last_seen_at);

CREATE TABLE analytics_app_instances (
  user_id         TEXT NOT NULL REFERENCES users(id),
  app_instance_id TEXT NOT NULL,
  platform        TEXT NOT NULL,
  updated_at      INTEGER NOT NULL,
  PRIMARY KEY (user_id, app_instance_id)
) WITHOUT ROWID;

-- Campaign links the operator hands out; a claim carrying a known token picks up its fields.
CREATE TABLE attribution_links (
  token    TEXT PRIMARY KEY,
  source   TEXT,
  campaign TEXT,
  medium   TEXT,
  gclid    TEXT,
  msclkid  TEXT
);

CREATE TABLE attribution_claims (
  user_id     TEXT PRIMARY KEY REFERENCES users(id),
  token       TEXT,
  fingerprint TEXT NOT NULL,
  summary     TEXT NOT NULL,
  claimed_at  INTEGER NOT NULL
);
)sql",
       {{"analytics_events"},
        {"analytics_preferences"},
        {"app_sessions"},
        {"analytics_app_instances"},
        {"attribution_claims"}}},

      {5,
       "chat conversations",
       R"sql(
CREATE TABLE chat_conversations (
  id         TEXT PRIMARY KEY,
  user_id    TEXT NOT NULL REFERENCES users(id),
  title      TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX chat_conversations_user ON chat_conversations(user_id, updated_at);

-- Questions and answers in order. A question and its answer carry the client's request id, so a
-- retried question is stored once and answered once.
CREATE TABLE chat_messages (
  id              TEXT PRIMARY KEY,
  conversation_id TEXT NOT NULL REFERENCES chat_conversations(id),
  user_id         TEXT NOT NULL REFERENCES users(id),
  seq             INTEGER NOT NULL,
  role            TEXT NOT NULL CHECK (role IN ('USER', 'ASSISTANT', 'SYSTEM')),
  content         TEXT NOT NULL,
  answer          TEXT,   -- answers: JSON of tool steps, sources, chart data, suggestions, metadata
  request_id      TEXT,
  created_at      INTEGER NOT NULL,
  UNIQUE (conversation_id, seq)
);
CREATE INDEX chat_messages_user ON chat_messages(user_id);
CREATE UNIQUE INDEX chat_messages_request ON chat_messages(user_id, request_id, role) WHERE request_id IS NOT NULL;
)sql",
       {{"chat_conversations"}, {"chat_messages"}}},

      {6,
       "identities linked to accounts",
       R"sql(
-- One row per identity-provider account (Apple, Google) that signs in as a user.
CREATE TABLE user_identities (
  provider   TEXT NOT NULL,
  subject    TEXT NOT NULL,              -- the provider's stable id of the person
  user_id    TEXT NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL,
  PRIMARY KEY (provider, subject)
) WITHOUT ROWID;
CREATE INDEX user_identities_user ON user_identities(user_id);
)sql",
       {{"user_identities"}}},

      {7,
       "verified e-mail addresses",
       R"sql(
-- Set when the person proved they receive mail at the current address (a link from the outbox,
-- or the identity provider vouching for it when the account was made). Cleared when it changes.
ALTER TABLE users ADD COLUMN email_verified_at INTEGER;

CREATE TABLE email_verifications (
  token_hash BLOB PRIMARY KEY,
  user_id    TEXT NOT NULL REFERENCES users(id),
  email_key  TEXT NOT NULL,                -- the address the link was sent to
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  used_at    INTEGER
) WITHOUT ROWID;
CREATE INDEX email_verifications_user ON email_verifications(user_id);
)sql",
       {{"email_verifications"}}},

      {8,
       "asset notes",
       R"sql(
-- A user's notes per symbol. Listed pinned first, then newest.
CREATE TABLE asset_notes (
  id         TEXT PRIMARY KEY,
  user_id    TEXT NOT NULL REFERENCES users(id),
  symbol     TEXT NOT NULL,
  content    TEXT NOT NULL,
  pinned     INTEGER NOT NULL DEFAULT 0 CHECK (pinned IN (0, 1)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX asset_notes_user_symbol ON asset_notes(user_id, symbol, pinned, created_at);
)sql",
       {{"asset_notes"}}},
  };
  return list;
}

// Flattens the userOwned lists in migration order. When deleteUserRows walks the result backwards,
// later migrations' tables come first: asset_notes first and session_families last.
std::vector<OwnedTable> userOwnedTables() {
  std::vector<OwnedTable> all;
  for (const auto& m : migrations())
    for (const auto& t : m.userOwned) all.push_back(t);
  return all;
}

int applyMigrations(Database& db) {
  // The tracking table is created in a transaction of its own before it is read; on an existing
  // database IF NOT EXISTS makes this a no-op. applied_at is filled in by the column default, in
  // UTC.
  db.write([](Connection& c) {
    c.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
           "applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')))");
  });
  // max over an empty table is NULL, so coalesce turns a fresh database into version 0. An
  // aggregate always yields one row, so the result of step is not checked.
  const int current = db.read([](Connection& c) {
    auto st = c.prepare("SELECT coalesce(max(version), 0) FROM schema_migrations");
    st.step();
    return static_cast<int>(st.getInt(0));
  });
  // An empty list counts as version 0. Example: a database at version 9 opened by a program whose
  // newest migration is 8 throws here, before anything is written.
  const int newest = migrations().empty() ? 0 : migrations().back().version;
  if (current > newest)
    throw std::runtime_error("the database schema (version " + std::to_string(current) +
                             ") is newer than this program (version " + std::to_string(newest) + ")");
  int version = current;
  for (const auto& m : migrations()) {
    if (m.version <= version) continue;
    // Example: at version 5 with versions 1 to 8 listed, 6, 7 and 8 run in turn and 8 is returned.
    // A list that jumps from 6 to 8 throws on reaching 8, after 6 has already been committed.
    if (m.version != version + 1)
      throw std::logic_error("migration versions must be consecutive; found " + std::to_string(m.version));
    // The script and its version row commit together. If any statement of the script fails, the
    // rollback also drops the version row, so the next start retries the same migration.
    // sqlite3_exec runs every statement of a multi-statement script.
    db.write([&](Connection& c) {
      c.exec(m.sql);
      c.prepare("INSERT INTO schema_migrations(version, name) VALUES (?, ?)").bindAll(m.version, m.name).run();
    });
    // Logged only after the commit, so each log line marks a version that is stored.
    log::info("migration_applied", {{"version", m.version}, {"name", m.name}});
    version = m.version;
  }
  return version;
}

bool deleteUserRows(Connection& conn, const std::string& userId) {
  // Foreign keys are checked at commit, so the order of the registry does not matter; walking it
  // backwards still removes children before parents.
  conn.exec("PRAGMA defer_foreign_keys = ON");
  const auto tables = userOwnedTables();
  // Each table's DELETE text is different, so each table gets its own cached statement on this
  // connection, reused by later deletions.
  for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
    // Table and column names come from the registry above, never from a request.
    conn.prepare("DELETE FROM \"" + it->table + "\" WHERE \"" + it->column + "\" = ?").bind(1, userId).run();
  }
  // changes() reports only this last DELETE. The result is false whenever no users row matched,
  // even if rows in the tables above were removed.
  conn.prepare("DELETE FROM users WHERE id = ?").bind(1, userId).run();
  return conn.changes() > 0;
}

std::map<std::string, std::int64_t> countUserRows(Connection& conn, const std::string& userId) {
  // Each table gets its own cached statement. count(*) always returns one row, 0 when nothing
  // matches, so every registered table appears in the result.
  auto count = [&](const std::string& table, const std::string& column) {
    // Table and column names come from the registry above, never from a request.
    auto st = conn.prepare("SELECT count(*) FROM \"" + table + "\" WHERE \"" + column + "\" = ?");
    st.bind(1, userId);
    st.step();
    return st.getInt(0);
  };
  // The users row is counted by id, not by user_id, and a table listed twice in the registry adds
  // into one entry through +=. Example: a user with two notes and one push token gets {"users": 1,
  // "asset_notes": 2, "device_tokens": 1} plus 0 for every other registered table.
  std::map<std::string, std::int64_t> rows{{"users", count("users", "id")}};
  for (const auto& t : userOwnedTables()) rows[t.table] += count(t.table, t.column);
  return rows;
}

}  // namespace vask::db
