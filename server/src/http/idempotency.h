// Idempotency-Key on POST: the first request with a key runs and, when it succeeds, its answer is
// kept for 24 hours; the same key from the same user on the same path gets that answer again
// instead of acting twice. Only signed-in callers are covered (an anonymous key would let anyone
// who learns it read the answer).
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "clock.h"
#include "db/repositories.h"

namespace vask::http {

constexpr std::int64_t kIdempotencyWindowMillis = 24LL * 3600 * 1000;

class IdempotencyGuard {
public:
  IdempotencyGuard(db::IdempotencyRepository& repo, const Clock& clock) : repo_(repo), clock_(clock) {}

  enum class Kind {
    Proceed,   // run the request, then call finish() or abandon()
    Replay,    // answer with `stored`
    InFlight,  // the same key is being processed right now
    Mismatch,  // the key was used for a different body
  };
  struct Begin {
    Kind kind = Kind::Proceed;
    db::StoredResponse stored;
  };

  // `requestHash` identifies the body, so a reused key with another body is caught.
  Begin begin(const std::string& userId, const std::string& path, const std::string& key,
              const std::string& requestHash);
  // Stores a successful (2xx) answer and releases the key; other answers are not kept, so a
  // retry can act.
  void finish(const std::string& userId, const std::string& path, const std::string& key,
              const db::StoredResponse& response);
  void abandon(const std::string& userId, const std::string& path, const std::string& key);

  // Keys are 1..255 printable ASCII characters.
  static bool validKey(const std::string& key);

private:
  using Slot = std::tuple<std::string, std::string, std::string>;
  db::IdempotencyRepository& repo_;
  const Clock& clock_;
  std::mutex mutex_;
  std::set<Slot> inFlight_;
};

}  // namespace vask::http
