// SQLite implementations of the storage interface.
#pragma once

#include "db/database.h"
#include "db/repositories.h"

namespace vask::db {

// Declares the user repository over the shared Database: lookup by id or email key, creation,
// email and password changes, token epoch bumps, deletion with owned rows, and token-hash keyed
// password resets, email verifications and device tokens.
class SqliteUserRepository final : public UserRepository {
public:
  explicit SqliteUserRepository(Database& db) : db_(db) {}
  std::optional<User> findById(const std::string& id) override;
  std::optional<User> findByEmailKey(const std::string& emailKey) override;
  bool create(const User& user, const std::string& emailKey, std::int64_t now) override;
  EmailChange changeEmail(const std::string& id, const std::string& email, const std::string& emailKey,
                          std::int64_t now) override;
  void setPasswordHash(const std::string& id, const std::string& hash, std::int64_t now) override;
  std::int64_t bumpTokenEpoch(const std::string& id) override;
  bool deleteWithOwnedRows(const std::string& id) override;
  std::map<std::string, std::int64_t> ownedRowCounts(const std::string& id) override;
  void createPasswordReset(const std::string& tokenHash, const std::string& userId, std::int64_t now,
                           std::int64_t expiresAt) override;
  std::optional<std::string> consumePasswordReset(const std::string& tokenHash, std::int64_t now) override;
  void createEmailVerification(const std::string& tokenHash, const std::string& userId, const std::string& emailKey,
                               std::int64_t now, std::int64_t expiresAt) override;
  std::optional<std::string> consumeEmailVerification(const std::string& tokenHash, std::int64_t now) override;
  void upsertDeviceToken(const std::string& token, const std::string& userId, const std::string& platform,
                         std::int64_t now) override;
  bool removeDeviceToken(const std::string& token, const std::string& userId) override;

private:
  // Non-owning reference, the same one makeSqliteRepositories hands to the other repositories; the
  // Database must outlive this object.
  Database& db_;
};

// Declares session-family storage; rotate receives the old token hash, a list of successor hashes,
// a new expiry and a grace period in milliseconds.
class SqliteSessionRepository final : public SessionRepository {
public:
  explicit SqliteSessionRepository(Database& db) : db_(db) {}
  void startFamily(const std::string& familyId, const std::string& userId, const std::string& tokenHash,
                   std::int64_t now, std::int64_t expiresAt) override;
  RotateResult rotate(const std::string& oldHash, const std::vector<std::string>& successorHashes, std::int64_t now,
                      std::int64_t newExpiresAt, std::int64_t graceMillis) override;
  std::optional<std::string> revokeByToken(const std::string& tokenHash, std::int64_t now,
                                           const std::string& reason) override;
  void revokeFamily(const std::string& familyId, std::int64_t now, const std::string& reason) override;
  void revokeAllForUser(const std::string& userId, std::int64_t now, const std::string& reason) override;
  std::optional<AccessState> accessState(const std::string& userId, const std::string& familyId) override;

private:
  Database& db_;
};

class SqliteIdempotencyRepository final : public IdempotencyRepository {
public:
  // find treats records created before notBefore as absent; save first purges every record older
  // than purgeBefore, then upserts on user, path and key.
  explicit SqliteIdempotencyRepository(Database& db) : db_(db) {}
  std::optional<StoredResponse> find(const std::string& userId, const std::string& path, const std::string& key,
                                     std::int64_t notBefore) override;
  void save(const std::string& userId, const std::string& path, const std::string& key,
            const StoredResponse& response, std::int64_t now, std::int64_t purgeBefore) override;

private:
  Database& db_;
};

// Reads only active announcements and releases; announcementExists ignores the active flag, and
// dismissals may be keyed by user, device or both.
class SqliteAppConfigRepository final : public AppConfigRepository {
public:
  explicit SqliteAppConfigRepository(Database& db) : db_(db) {}
  std::vector<Announcement> activeAnnouncements() override;
  std::vector<Release> activeReleases() override;
  bool announcementExists(const std::string& id) override;
  void dismiss(const std::string& announcementId, const std::optional<std::string>& userId,
               const std::optional<std::string>& deviceId, std::int64_t now) override;
  std::set<std::string> dismissedIds(const std::optional<std::string>& userId,
                                     const std::optional<std::string>& deviceId) override;

private:
  Database& db_;
};

// insertEvents and recordPing trim their tables to maxRows and recordAppInstance keeps 20
// instances per user; claimAttribution returns a stored readable summary instead of recomputing
// it.
class SqliteTelemetryRepository final : public TelemetryRepository {
public:
  explicit SqliteTelemetryRepository(Database& db) : db_(db) {}
  bool isOptedOut(const std::string& userId) override;
  void setOptedOut(const std::string& userId, bool optedOut, std::int64_t now) override;
  std::size_t insertEvents(const std::optional<std::string>& userId, const std::vector<TelemetryEvent>& events,
                           std::int64_t now, std::size_t maxRows) override;
  void recordPing(const std::string& deviceId, const std::optional<std::string>& userId, const std::string& app,
                  const std::string& platform, std::int64_t now, std::size_t maxRows) override;
  void recordAppInstance(const std::string& userId, const std::string& appInstanceId, const std::string& platform,
                         std::int64_t now) override;
  json claimAttribution(const std::string& userId, const std::optional<std::string>& token, const json& fingerprint,
                        std::int64_t now) override;

private:
  Database& db_;
};

class SqliteIdentityRepository final : public IdentityRepository {
public:
  explicit SqliteIdentityRepository(Database& db) : db_(db) {}
  // Resolves a sign-in in one write call. A linked identity signs in, or the link is deleted if
  // its user is gone. A verified email that matches an account with a verified email links and
  // signs in, while an unverified account returns LinkRequired. Otherwise a user is inserted,
  // returning EmailTaken if the email key is already used, and the identity is linked.
  IdentityResolution resolve(const IdentitySignIn& request, std::int64_t now) override;

private:
  Database& db_;
};

}  // namespace vask::db
