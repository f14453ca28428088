/*
 * Stores accounts and their one-time tokens in SQLite. Lookups by id or by `email_key` select
 * `kUserColumns` and map them with `readUserRow`, so the column list and the indices in
 * `readUserRow` must change together. Password-reset and email-verification tokens are stored as
 * hashed blobs. Each user has at most one token of each kind, a token works once, and a used token
 * is stamped rather than deleted. Device tokens are upserted keyed by the token itself.
 */
#include "db/sqlite_repositories.h"
#include "db/sqlite_user_row.h"

#include "db/migrations.h"

namespace vask::db {

// Indices 0 to 7 follow `kUserColumns`. Column 7 is the expression `email_verified_at IS NOT
// NULL`, so only a 0/1 flag is read here, not the timestamp.
User readUserRow(const Statement& st) {
  User u;
  u.id = st.getText(0);
  u.email = st.getText(1);
  u.name = st.getTextOrNull(2);
  u.role = st.getText(3);
  u.passwordHash = st.getTextOrNull(4);
  u.tokenEpoch = st.getInt(5);
  u.createdAt = st.getInt(6);
  u.emailVerified = st.getInt(7) != 0;
  return u;
}

std::optional<User> SqliteUserRepository::findById(const std::string& id) {
  return db_.read([&](Connection& c) -> std::optional<User> {
    auto st = c.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return readUserRow(st);
  });
}

std::optional<User> SqliteUserRepository::findByEmailKey(const std::string& emailKey) {
  return db_.read([&](Connection& c) -> std::optional<User> {
    auto st = c.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE email_key = ?");
    st.bind(1, emailKey);
    if (!st.step()) return std::nullopt;
    return readUserRow(st);
  });
}

// `token_epoch` starts at 0. `created_at` comes from `user.createdAt` while `updated_at` is `now`.
// `ON CONFLICT(email_key) DO NOTHING` makes a taken address return false instead of failing, and
// `changes() == 1` tells the two cases apart.
bool SqliteUserRepository::create(const User& user, const std::string& emailKey, std::int64_t now) {
  return db_.write([&](Connection& c) {
    auto st = c.prepare(
        "INSERT INTO users(id, email, email_key, name, role, password_hash, token_epoch, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?) ON CONFLICT(email_key) DO NOTHING");
    st.bindAll(user.id, user.email, emailKey, user.name, user.role, user.passwordHash, user.createdAt, now).run();
    return c.changes() == 1;
  });
}

UserRepository::EmailChange SqliteUserRepository::changeEmail(const std::string& id, const std::string& email,
                                                              const std::string& emailKey, std::int64_t now) {
  return db_.write([&](Connection& c) {
    auto owner = c.prepare("SELECT id FROM users WHERE email_key = ?");
    owner.bind(1, emailKey);
    // Reports `Taken` only when the key belongs to a different id. A user saving their own address
    // again passes through.
    if (owner.step() && owner.getText(0) != id) return EmailChange::Taken;
    // A new address is unverified until its own link is used; the same address keeps its state.
    auto st = c.prepare(
        "UPDATE users SET email = ?, email_verified_at = CASE WHEN email_key = ? THEN email_verified_at END, "
        "email_key = ?, updated_at = ? WHERE id = ?");
    // `emailKey` is bound twice. The first binding compares it with the row's current key in the
    // CASE, which has no ELSE and so yields NULL for a new key. The second binding stores it as
    // the new key.
    st.bindAll(email, emailKey, emailKey, now, id).run();
    // `NoUser` means the UPDATE matched no row for `id`.
    return c.changes() == 1 ? EmailChange::Changed : EmailChange::NoUser;
  });
}

void SqliteUserRepository::setPasswordHash(const std::string& id, const std::string& hash, std::int64_t now) {
  db_.write([&](Connection& c) {
    c.prepare("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?").bindAll(hash, now, id).run();
  });
}

// Returns the incremented epoch read back in the same write, or 0 when no row has this id.
std::int64_t SqliteUserRepository::bumpTokenEpoch(const std::string& id) {
  return db_.write([&](Connection& c) -> std::int64_t {
    c.prepare("UPDATE users SET token_epoch = token_epoch + 1 WHERE id = ?").bind(1, id).run();
    auto st = c.prepare("SELECT token_epoch FROM users WHERE id = ?");
    st.bind(1, id);
    return st.step() ? st.getInt(0) : 0;
  });
}

// Deletion and counting both delegate to helpers that take the open connection: deletion inside a
// write, counting inside a read.
bool SqliteUserRepository::deleteWithOwnedRows(const std::string& id) {
  return db_.write([&](Connection& c) { return deleteUserRows(c, id); });
}

std::map<std::string, std::int64_t> SqliteUserRepository::ownedRowCounts(const std::string& id) {
  return db_.read([&](Connection& c) { return countUserRows(c, id); });
}

// Deleting before inserting inside one write leaves each user with exactly one outstanding reset
// token.
void SqliteUserRepository::createPasswordReset(const std::string& tokenHash, const std::string& userId,
                                               std::int64_t now, std::int64_t expiresAt) {
  db_.write([&](Connection& c) {
    // Older links of this user stop working when a new one is sent.
    c.prepare("DELETE FROM password_resets WHERE user_id = ?").bind(1, userId).run();
    c.prepare("INSERT INTO password_resets(token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)")
        .bindBlob(1, tokenHash)
        .bind(2, userId)
        .bind(3, now)
        .bind(4, expiresAt)
        .run();
  });
}

std::optional<std::string> SqliteUserRepository::consumePasswordReset(const std::string& tokenHash,
                                                                      std::int64_t now) {
  return db_.write([&](Connection& c) -> std::optional<std::string> {
    auto st = c.prepare("SELECT user_id, expires_at, used_at FROM password_resets WHERE token_hash = ?");
    st.bindBlob(1, tokenHash);
    if (!st.step()) return std::nullopt;
    // A used token and an expired one (`expires_at <= now`) both give nullopt, just as an unknown
    // hash does, so the caller cannot tell them apart.
    if (!st.isNull(2) || st.getInt(1) <= now) return std::nullopt;
    std::string userId = st.getText(0);
    // Stamping `used_at` is what makes a second consume of the same token fail at the check above.
    c.prepare("UPDATE password_resets SET used_at = ? WHERE token_hash = ?").bind(1, now).bindBlob(2, tokenHash).run();
    return userId;
  });
}

// Works like the reset token: one per user. It also records the `emailKey` the link was issued
// for.
void SqliteUserRepository::createEmailVerification(const std::string& tokenHash, const std::string& userId,
                                                   const std::string& emailKey, std::int64_t now,
                                                   std::int64_t expiresAt) {
  db_.write([&](Connection& c) {
    c.prepare("DELETE FROM email_verifications WHERE user_id = ?").bind(1, userId).run();
    c.prepare(
         "INSERT INTO email_verifications(token_hash, user_id, email_key, created_at, expires_at) VALUES (?, ?, ?, ?, ?)")
        .bindBlob(1, tokenHash)
        .bind(2, userId)
        .bind(3, emailKey)
        .bind(4, now)
        .bind(5, expiresAt)
        .run();
  });
}

std::optional<std::string> SqliteUserRepository::consumeEmailVerification(const std::string& tokenHash,
                                                                          std::int64_t now) {
  return db_.write([&](Connection& c) -> std::optional<std::string> {
    auto st = c.prepare("SELECT user_id, email_key, expires_at, used_at FROM email_verifications WHERE token_hash = ?");
    st.bindBlob(1, tokenHash);
    // `used_at` is column 3 and `expires_at` column 2 in this SELECT, unlike the reset query.
    if (!st.step() || !st.isNull(3) || st.getInt(2) <= now) return std::nullopt;
    std::string userId = st.getText(0);
    const std::string emailKey = st.getText(1);
    c.prepare("UPDATE email_verifications SET used_at = ? WHERE token_hash = ?").bind(1, now).bindBlob(2, tokenHash).run();
    // A link for an address the account no longer has proves nothing about the current one.
    c.prepare("UPDATE users SET email_verified_at = coalesce(email_verified_at, ?) WHERE id = ? AND email_key = ?")
        .bindAll(now, userId, emailKey)
        .run();
    // When the account's key has changed since the link was sent, or the user is gone, this
    // returns nullopt. The token has already been stamped used, so the link cannot be retried.
    // `coalesce` keeps the first verification time when the address was already verified.
    if (c.changes() != 1) return std::nullopt;
    return userId;
  });
}

// A token already registered under another user is moved to this user and platform, and
// `created_at` keeps its first value.
void SqliteUserRepository::upsertDeviceToken(const std::string& token, const std::string& userId,
                                             const std::string& platform, std::int64_t now) {
  db_.write([&](Connection& c) {
    c.prepare(
         "INSERT INTO device_tokens(token, user_id, platform, created_at, updated_at) VALUES (?, ?, ?, ?, ?) "
         "ON CONFLICT(token) DO UPDATE SET user_id = excluded.user_id, platform = excluded.platform, "
         "updated_at = excluded.updated_at")
        .bindAll(token, userId, platform, now, now)
        .run();
  });
}

// Both the token and the user must match, so a user cannot remove another user's device. Returns
// false when nothing was deleted.
bool SqliteUserRepository::removeDeviceToken(const std::string& token, const std::string& userId) {
  return db_.write([&](Connection& c) {
    c.prepare("DELETE FROM device_tokens WHERE token = ? AND user_id = ?").bindAll(token, userId).run();
    return c.changes() == 1;
  });
}

}  // namespace vask::db
