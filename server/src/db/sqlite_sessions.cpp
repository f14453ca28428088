/*
 * Keeps refresh-token sessions in SQLite. A login starts a family row and its first token, and
 * every refresh rotates the presented token into a successor inside one `db_.write` call. Tokens
 * are looked up by hash, bound as blobs. Presenting an already rotated token after the grace
 * window revokes its whole family. Revocation only stamps `revoked_at` and a reason on family
 * rows; rows are not deleted here. `accessState` reads the user row together with whether one
 * given family is still unrevoked.
 */
#include "db/sqlite_repositories.h"

namespace vask::db {

// The family row and the first token share `now` as their created, last-used and issued time. The
// token row carries both `familyId` and `userId`, so `rotate` can copy them onto the successor
// without another lookup.
void SqliteSessionRepository::startFamily(const std::string& familyId, const std::string& userId,
                                          const std::string& tokenHash, std::int64_t now, std::int64_t expiresAt) {
  db_.write([&](Connection& c) {
    c.prepare("INSERT INTO session_families(id, user_id, created_at, last_used_at) VALUES (?, ?, ?, ?)")
        .bindAll(familyId, userId, now, now)
        .run();
    c.prepare("INSERT INTO refresh_tokens(token_hash, family_id, user_id, issued_at, expires_at) VALUES (?, ?, ?, ?, ?)")
        .bindBlob(1, tokenHash)
        .bind(2, familyId)
        .bind(3, userId)
        .bind(4, now)
        .bind(5, expiresAt)
        .run();
  });
}

namespace {
// The `revoked_at IS NULL` guard keeps the first revocation's time and reason, so revoking an
// already revoked family changes nothing. `rotate`, `revokeByToken` and `revokeFamily` all call
// this inside the write they already hold.
void revokeFamilyIn(Connection& c, const std::string& familyId, std::int64_t now, const std::string& reason) {
  c.prepare("UPDATE session_families SET revoked_at = ?, revoked_reason = ? WHERE id = ? AND revoked_at IS NULL")
      .bindAll(now, reason, familyId)
      .run();
}
}  // namespace

namespace {
// The index of the first successor that is still in use, or nullopt when the chain breaks (a
// successor unknown, of another family, expired, or every one already rotated).
std::optional<std::size_t> liveSuccessor(Connection& c, const std::vector<std::string>& successorHashes,
                                         const std::string& familyId, std::int64_t now) {
  // Successors are checked in the order given, and the first unrotated one wins. Example: for [A,
  // B], with A rotated and B unrotated, in the same family and unexpired, the result is 1. If A is
  // unknown, the result is nullopt at once and B is never read.
  for (std::size_t i = 0; i < successorHashes.size(); ++i) {
    auto st = c.prepare("SELECT family_id, expires_at, rotated_at FROM refresh_tokens WHERE token_hash = ?");
    st.bindBlob(1, successorHashes[i]);
    // The check `expires_at <= now` treats a token whose expiry equals `now` as already expired,
    // the same boundary `rotate` uses.
    if (!st.step() || st.getText(0) != familyId || st.getInt(1) <= now) return std::nullopt;
    if (st.isNull(2)) return i;
  }
  return std::nullopt;
}
}  // namespace

// The outcome is chosen in a fixed order: a revoked family wins over everything, then an already
// rotated token (grace or reuse), then expiry, and only then a real rotation. Only
// `successorHashes.front()` is ever inserted. The other hashes are only read when a retry is
// matched to a live successor.
SessionRepository::RotateResult SqliteSessionRepository::rotate(const std::string& oldHash,
                                                                const std::vector<std::string>& successorHashes,
                                                                std::int64_t now, std::int64_t newExpiresAt,
                                                                std::int64_t graceMillis) {
  return db_.write([&](Connection& c) {
    RotateResult r;
    if (successorHashes.empty()) return r;
    auto st = c.prepare(
        "SELECT t.family_id, t.user_id, t.expires_at, t.rotated_at, f.revoked_at "
        "FROM refresh_tokens t JOIN session_families f ON f.id = t.family_id WHERE t.token_hash = ?");
    st.bindBlob(1, oldHash);
    // For an unknown hash, `r` keeps its default outcome and an empty `familyId` and `userId`.
    if (!st.step()) return r;  // Unknown
    r.familyId = st.getText(0);
    r.userId = st.getText(1);
    const std::int64_t expiresAt = st.getInt(2);
    const auto rotatedAt = st.getIntOrNull(3);
    const bool revoked = !st.isNull(4);
    if (revoked) {
      r.outcome = Outcome::Revoked;
    } else if (rotatedAt) {
      // Worked example with `rotatedAt` = 1000 and `graceMillis` = 5000. At `now` = 5999, 4999 <
      // 5000, so this is a grace case. At `now` = 6000 the window is over and the family is
      // revoked.
      if (now - *rotatedAt < graceMillis) {
        // A retry of a lost answer or a window that raced another: it gets the current token.
        const auto live = liveSuccessor(c, successorHashes, r.familyId, now);
        // `Replayed` together with `replayedIndex` tells the caller which successor to hand back.
        // `ReusedWithinGrace` leaves the family active even though no successor is usable.
        r.outcome = live ? Outcome::Replayed : Outcome::ReusedWithinGrace;
        if (live) r.replayedIndex = *live;
      } else {
        revokeFamilyIn(c, r.familyId, now, "reuse_detected");
        r.outcome = Outcome::ReuseDetected;
      }
    } else if (expiresAt <= now) {
      r.outcome = Outcome::Expired;
    } else {
      // The old row is kept and stamped rather than deleted. Its `rotated_at` is what lets a later
      // replay be recognised as reuse.
      c.prepare("UPDATE refresh_tokens SET rotated_at = ? WHERE token_hash = ?").bind(1, now).bindBlob(2, oldHash).run();
      c.prepare(
           "INSERT INTO refresh_tokens(token_hash, family_id, user_id, issued_at, expires_at) VALUES (?, ?, ?, ?, ?)")
          .bindBlob(1, successorHashes.front())
          .bind(2, r.familyId)
          .bind(3, r.userId)
          .bind(4, now)
          .bind(5, newExpiresAt)
          .run();
      // `last_used_at` moves only on a successful rotation, not on replays or failures.
      c.prepare("UPDATE session_families SET last_used_at = ? WHERE id = ?").bindAll(now, r.familyId).run();
      r.outcome = Outcome::Rotated;
    }
    return r;
  });
}

// A hash of any token in the family, rotated or not, revokes the whole family. The owner's id is
// returned, and nullopt when the hash is unknown.
std::optional<std::string> SqliteSessionRepository::revokeByToken(const std::string& tokenHash, std::int64_t now,
                                                                  const std::string& reason) {
  return db_.write([&](Connection& c) -> std::optional<std::string> {
    auto st = c.prepare("SELECT family_id, user_id FROM refresh_tokens WHERE token_hash = ?");
    st.bindBlob(1, tokenHash);
    if (!st.step()) return std::nullopt;
    revokeFamilyIn(c, st.getText(0), now, reason);
    return st.getText(1);
  });
}

void SqliteSessionRepository::revokeFamily(const std::string& familyId, std::int64_t now, const std::string& reason) {
  db_.write([&](Connection& c) { revokeFamilyIn(c, familyId, now, reason); });
}

// Each of the user's families is stamped at most once because of the `revoked_at IS NULL` guard.
// Families that were already revoked keep their earlier reason.
void SqliteSessionRepository::revokeAllForUser(const std::string& userId, std::int64_t now,
                                               const std::string& reason) {
  db_.write([&](Connection& c) {
    c.prepare(
         "UPDATE session_families SET revoked_at = ?, revoked_reason = ? WHERE user_id = ? AND revoked_at IS NULL")
        .bindAll(now, reason, userId)
        .run();
  });
}

// Returns nullopt only when the user row is missing. `familyActive` is false when the family is
// unknown, belongs to another user, or is revoked.
std::optional<AccessState> SqliteSessionRepository::accessState(const std::string& userId,
                                                               const std::string& familyId) {
  return db_.read([&](Connection& c) -> std::optional<AccessState> {
    auto st = c.prepare(
        "SELECT u.email, u.role, u.token_epoch, u.name, u.created_at, "
        "EXISTS(SELECT 1 FROM session_families f WHERE f.id = ? AND f.user_id = u.id AND f.revoked_at IS NULL) "
        "FROM users u WHERE u.id = ?");
    // `familyId` is bound first because the subquery's placeholder comes before the `WHERE u.id =
    // ?` one in the statement text.
    st.bindAll(familyId, userId);
    if (!st.step()) return std::nullopt;
    AccessState s;
    s.user.id = userId;
    s.user.email = st.getText(0);
    s.user.role = st.getText(1);
    s.user.tokenEpoch = st.getInt(2);
    s.user.name = st.getTextOrNull(3);
    s.user.createdAt = st.getInt(4);
    s.familyActive = st.getInt(5) != 0;
    return s;
  });
}

}  // namespace vask::db
