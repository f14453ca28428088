// The storage interface the rest of the server is written against. SQLite implements it today
// (sqlite_*.cpp); another engine can implement the same classes without touching the routes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chat/chat_store.h"
#include "db/asset_note_repository.h"
#include "util/json.h"

namespace vask::db {

class Database;

struct User {
  std::string id;
  std::string email;
  std::optional<std::string> name;
  std::string role = "USER";
  std::optional<std::string> passwordHash;
  std::int64_t tokenEpoch = 0;
  std::int64_t createdAt = 0;
  bool emailVerified = false;  // the person proved they receive mail at `email`
};

class UserRepository {
public:
  virtual ~UserRepository() = default;
  virtual std::optional<User> findById(const std::string& id) = 0;
  virtual std::optional<User> findByEmailKey(const std::string& emailKey) = 0;
  // False when the e-mail key is already taken.
  virtual bool create(const User& user, const std::string& emailKey, std::int64_t now) = 0;
  enum class EmailChange { Changed, Taken, NoUser };
  virtual EmailChange changeEmail(const std::string& id, const std::string& email, const std::string& emailKey,
                                  std::int64_t now) = 0;
  virtual void setPasswordHash(const std::string& id, const std::string& hash, std::int64_t now) = 0;
  // Expires every access token issued so far; returns the new epoch.
  virtual std::int64_t bumpTokenEpoch(const std::string& id) = 0;
  // Removes the user and every row the user owns in every table. False when no such user.
  virtual bool deleteWithOwnedRows(const std::string& id) = 0;
  // How many rows carry this user id in `users` and in each user-owned table (every table is
  // named, with 0 where there are none; still counts after the account is gone).
  virtual std::map<std::string, std::int64_t> ownedRowCounts(const std::string& id) = 0;

  virtual void createPasswordReset(const std::string& tokenHash, const std::string& userId, std::int64_t now,
                                   std::int64_t expiresAt) = 0;
  // Marks an unexpired, unused reset as used and returns its user; nullopt otherwise.
  virtual std::optional<std::string> consumePasswordReset(const std::string& tokenHash, std::int64_t now) = 0;

  // A link that proves the user receives mail at `emailKey`; older links of the user stop working.
  virtual void createEmailVerification(const std::string& tokenHash, const std::string& userId,
                                       const std::string& emailKey, std::int64_t now, std::int64_t expiresAt) = 0;
  // Uses an unexpired, unused link and marks the address verified, when it is still the user's
  // address. Returns the user; nullopt otherwise.
  virtual std::optional<std::string> consumeEmailVerification(const std::string& tokenHash, std::int64_t now) = 0;

  // One row per push token: registering a token again moves it to `userId`.
  virtual void upsertDeviceToken(const std::string& token, const std::string& userId, const std::string& platform,
                                 std::int64_t now) = 0;
  // False when the token is unknown or belongs to someone else.
  virtual bool removeDeviceToken(const std::string& token, const std::string& userId) = 0;
};

// A sign-in through an identity provider (Apple, Google), as the identity table resolves it.
struct IdentitySignIn {
  std::string provider;
  std::string subject;
  // The provider vouches for this address: an account that has it, and whose owner verified it
  // too, is linked to the identity.
  std::optional<std::string> verifiedEmailKey;
  // The account created when neither the identity nor the address is known (no password).
  User newUser;
  std::string newEmailKey;
};

struct IdentityResolution {
  enum class Status {
    SignedIn,      // the identity's account (linked now or before)
    Created,       // a new account for the identity
    LinkRequired,  // an account has the address but never verified it: its owner must do so first
    EmailTaken,    // the new account's address belongs to another account
  };
  Status status = Status::SignedIn;
  User user;  // SignedIn, Created
};

class IdentityRepository {
public:
  virtual ~IdentityRepository() = default;
  // In one transaction: the user linked to (provider, subject); else the account with the
  // verified address when that account verified it too, which gets linked (LinkRequired when it
  // did not); else `newUser`, created and linked, its address verified when the provider vouched
  // for it (EmailTaken when the address belongs to another account).
  virtual IdentityResolution resolve(const IdentitySignIn& request, std::int64_t now) = 0;
};

struct AccessState {
  User user;  // without the password hash
  bool familyActive = false;
};

class SessionRepository {
public:
  virtual ~SessionRepository() = default;
  virtual void startFamily(const std::string& familyId, const std::string& userId, const std::string& tokenHash,
                           std::int64_t now, std::int64_t expiresAt) = 0;

  enum class Outcome { Rotated, Replayed, Unknown, Expired, Revoked, ReusedWithinGrace, ReuseDetected };
  struct RotateResult {
    Outcome outcome = Outcome::Unknown;
    std::string userId;
    std::string familyId;
    // Replayed: the index in `successorHashes` of the family's live token that answers the replay.
    std::size_t replayedIndex = 0;
  };
  // Exchanges `oldHash` for `successorHashes[0]` in one transaction. A token that was already
  // rotated less than `graceMillis` ago is answered again: the chain of successors (each the
  // next entry of `successorHashes`, all of the same family) is followed to the token still in
  // use, which is `Replayed`. Older reuse revokes the whole family.
  virtual RotateResult rotate(const std::string& oldHash, const std::vector<std::string>& successorHashes,
                              std::int64_t now, std::int64_t newExpiresAt, std::int64_t graceMillis) = 0;
  // Revokes the family that issued the token; returns its user when the token was known.
  virtual std::optional<std::string> revokeByToken(const std::string& tokenHash, std::int64_t now,
                                                   const std::string& reason) = 0;
  virtual void revokeFamily(const std::string& familyId, std::int64_t now, const std::string& reason) = 0;
  virtual void revokeAllForUser(const std::string& userId, std::int64_t now, const std::string& reason) = 0;
  // What an access token needs checked on every request: the user still exists (and who they
  // are now) and the session that issued the token is still open. One query.
  virtual std::optional<AccessState> accessState(const std::string& userId, const std::string& familyId) = 0;
};

struct StoredResponse {
  std::string requestHash;
  int status = 200;
  std::string contentType;
  std::string body;
};

class IdempotencyRepository {
public:
  virtual ~IdempotencyRepository() = default;
  virtual std::optional<StoredResponse> find(const std::string& userId, const std::string& path,
                                             const std::string& key, std::int64_t notBefore) = 0;
  virtual void save(const std::string& userId, const std::string& path, const std::string& key,
                    const StoredResponse& response, std::int64_t now, std::int64_t purgeBefore) = 0;
};

struct Announcement {
  std::string id, type, presentation, title, mode;
  std::optional<std::string> subtitle, bodyMarkdown, icon, accentColor, ctaLabel, ctaUrl, secondaryLabel;
  bool dismissible = true;
  std::optional<std::string> platforms, locale, minVersion, maxVersion, startsAt, endsAt;
  std::int64_t priority = 0;
};

struct Release {
  std::optional<std::string> platform;
  std::string latestVersion;
  std::optional<std::string> minSupportedVersion;
  std::optional<std::string> title, body, illustration, ctaLabel, ctaUrl, secondaryLabel;
  bool dismissible = false;
};

class AppConfigRepository {
public:
  virtual ~AppConfigRepository() = default;
  virtual std::vector<Announcement> activeAnnouncements() = 0;
  virtual std::vector<Release> activeReleases() = 0;
  virtual bool announcementExists(const std::string& id) = 0;
  virtual void dismiss(const std::string& announcementId, const std::optional<std::string>& userId,
                       const std::optional<std::string>& deviceId, std::int64_t now) = 0;
  virtual std::set<std::string> dismissedIds(const std::optional<std::string>& userId,
                                             const std::optional<std::string>& deviceId) = 0;
};

struct TelemetryEvent {
  std::optional<std::string> eventId;
  std::string name;
  std::string metadata;  // JSON text
  std::int64_t occurredAt = 0;
};

class TelemetryRepository {
public:
  virtual ~TelemetryRepository() = default;
  virtual bool isOptedOut(const std::string& userId) = 0;
  virtual void setOptedOut(const std::string& userId, bool optedOut, std::int64_t now) = 0;
  // Stores the events (a repeated event id is skipped) and trims the table to `maxRows`.
  // Returns how many were new.
  virtual std::size_t insertEvents(const std::optional<std::string>& userId, const std::vector<TelemetryEvent>& events,
                                   std::int64_t now, std::size_t maxRows) = 0;
  virtual void recordPing(const std::string& deviceId, const std::optional<std::string>& userId,
                          const std::string& app, const std::string& platform, std::int64_t now,
                          std::size_t maxRows) = 0;
  virtual void recordAppInstance(const std::string& userId, const std::string& appInstanceId,
                                 const std::string& platform, std::int64_t now) = 0;
  // The first claim of a user is stored and its summary returned; later claims return the same.
  virtual json claimAttribution(const std::string& userId, const std::optional<std::string>& token,
                                const json& fingerprint, std::int64_t now) = 0;
};

struct Repositories {
  std::unique_ptr<UserRepository> users;
  std::unique_ptr<SessionRepository> sessions;
  std::unique_ptr<IdempotencyRepository> idempotency;
  std::unique_ptr<AppConfigRepository> appConfig;
  std::unique_ptr<TelemetryRepository> telemetry;
  std::unique_ptr<IdentityRepository> identities;
  std::unique_ptr<chat::ChatStore> chats;
  std::unique_ptr<AssetNoteRepository> assetNotes;
};

Repositories makeSqliteRepositories(Database& db);

}  // namespace vask::db
