/*
 * Tracks Idempotency-Key use per (user, path, key) slot: an in-memory set marks slots being
 * processed, and the repository holds stored answers. begin() claims the slot, then looks for a
 * stored answer within the window. On Proceed the slot stays claimed until finish() or abandon()
 * releases it.
 */
#include "http/idempotency.h"

#include "log.h"

namespace vask::http {

bool IdempotencyGuard::validKey(const std::string& key) {
  if (key.empty() || key.size() > 255) return false;
  for (unsigned char c : key)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

IdempotencyGuard::Begin IdempotencyGuard::begin(const std::string& userId, const std::string& path,
                                                const std::string& key, const std::string& requestHash) {
  Begin b;
  {
    std::lock_guard lock(mutex_);
    // The check and the insert happen under one lock, so two concurrent requests with the same key
    // cannot both proceed.
    if (inFlight_.count({userId, path, key})) {
      b.kind = Kind::InFlight;
      return b;
    }
    inFlight_.insert({userId, path, key});
  }
  try {
    // The lookup runs outside the lock and passes now minus the window as its cutoff.
    const auto stored = repo_.find(userId, path, key, clock_.nowMillis() - kIdempotencyWindowMillis);
    if (stored) {
      // A stored answer ends the attempt, so the slot is released here and the caller does not
      // call finish().
      abandon(userId, path, key);
      b.kind = stored->requestHash == requestHash ? Kind::Replay : Kind::Mismatch;
      b.stored = *stored;
    }
  } catch (...) {
    // The claim is released before rethrowing, so a failed lookup does not leave the key marked in
    // flight.
    abandon(userId, path, key);
    throw;
  }
  return b;
}

void IdempotencyGuard::finish(const std::string& userId, const std::string& path, const std::string& key,
                              const db::StoredResponse& response) {
  try {
    if (response.status >= 200 && response.status < 300) {
      const std::int64_t now = clock_.nowMillis();
      repo_.save(userId, path, key, response, now, now - kIdempotencyWindowMillis);
    }
  } catch (const std::exception& e) {
    // The request has already acted; its answer still goes out, only the replay copy is lost.
    log::warn("idempotency_save_failed", {{"path", path}, {"error", e.what()}});
  }
  // Reached after a save or after a logged save failure, and releases the slot in both cases.
  abandon(userId, path, key);
}

void IdempotencyGuard::abandon(const std::string& userId, const std::string& path, const std::string& key) {
  std::lock_guard lock(mutex_);
  inFlight_.erase({userId, path, key});
}

}  // namespace vask::http
