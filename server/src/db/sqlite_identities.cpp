#include "db/sqlite_repositories.h"
#include "db/sqlite_user_row.h"

namespace vask::db {

namespace {
// `column` is one of our own column names, never outside input.
std::optional<User> userWhere(Connection& c, const char* column, const std::string& value) {
  auto st = c.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE " + column + " = ?");
  st.bind(1, value);
  if (!st.step()) return std::nullopt;
  return readUserRow(st);
}

void link(Connection& c, const IdentitySignIn& r, const std::string& userId, std::int64_t now) {
  c.prepare("INSERT INTO user_identities(provider, subject, user_id, created_at) VALUES (?, ?, ?, ?)")
      .bindAll(r.provider, r.subject, userId, now)
      .run();
}
}  // namespace

IdentityResolution SqliteIdentityRepository::resolve(const IdentitySignIn& r, std::int64_t now) {
  using Status = IdentityResolution::Status;
  return db_.write([&](Connection& c) -> IdentityResolution {
    auto linked = c.prepare("SELECT user_id FROM user_identities WHERE provider = ? AND subject = ?");
    linked.bindAll(r.provider, r.subject);
    if (linked.step()) {
      if (auto u = userWhere(c, "id", linked.getText(0))) return {Status::SignedIn, *u};
      // A link whose account is gone is stale; the identity starts over.
      c.prepare("DELETE FROM user_identities WHERE provider = ? AND subject = ?").bindAll(r.provider, r.subject).run();
    }
    if (r.verifiedEmailKey) {
      if (auto u = userWhere(c, "email_key", *r.verifiedEmailKey)) {
        // Anyone can register any address with a password; only an owner who proved the address
        // gets identities joined to the account without signing in to it first.
        if (!u->emailVerified) return {Status::LinkRequired, {}};
        link(c, r, u->id, now);
        return {Status::SignedIn, *u};
      }
    }
    const User& n = r.newUser;
    const bool vouched = r.verifiedEmailKey && *r.verifiedEmailKey == r.newEmailKey;
    c.prepare(
         "INSERT INTO users(id, email, email_key, name, role, password_hash, token_epoch, created_at, updated_at, "
         "email_verified_at) VALUES (?, ?, ?, ?, ?, NULL, 0, ?, ?, ?) ON CONFLICT(email_key) DO NOTHING")
        .bindAll(n.id, n.email, r.newEmailKey, n.name, n.role, n.createdAt, now,
                 vouched ? std::optional<std::int64_t>(now) : std::nullopt)
        .run();
    if (c.changes() != 1) return {Status::EmailTaken, {}};
    link(c, r, n.id, now);
    User created = n;
    created.passwordHash.reset();
    created.emailVerified = vouched;
    return {Status::Created, created};
  });
}

}  // namespace vask::db
