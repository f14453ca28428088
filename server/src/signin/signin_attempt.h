// The hand-over of a provider sign-in to the desktop app that started it.
//
// The app keeps a random verifier in memory and sends only its SHA-256 (the attempt hash) inside
// the provider's `state`. The callback files the session under that hash; only a poll that shows
// the verifier itself can take it, once, within the result's lifetime. The browser is sent to the
// app's own callback URL and nowhere else, whatever `state` says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "clock.h"
#include "util/json.h"

namespace vask::signin {

inline constexpr std::string_view kAppCallbackUrl = "vask://auth-callback";

struct SignInState {
  std::string attemptHash;  // 64 lower-case hex digits
  std::string platform;     // "desktop" or "ipad"
};

// Exactly "<attempt hash>|<desktop|ipad>|vask://auth-callback"; nullopt for anything else.
std::optional<SignInState> parseSignInState(std::string_view state);

// 32 to 128 characters of [A-Za-z0-9_-].
bool isWellFormedVerifier(std::string_view verifier);
// SHA-256 of the verifier's bytes as 64 lower-case hex digits.
std::string attemptHashOf(std::string_view verifier);

// Results of finished attempts, in memory only, keyed by provider and attempt hash. Entries live
// `ttlMillis` by the server clock and are removed when read; beyond `maxEntries` the oldest go, so
// a flood of callbacks cannot grow it without limit.
class AttemptResults {
public:
  struct Result {
    bool ok = false;
    json session;       // {accessToken, refreshToken, user} when ok
    std::string error;  // the failure shown to the user otherwise
    std::string code;   // the failure's machine code, when it has one
  };

  explicit AttemptResults(const Clock& clock, std::int64_t ttlMillis = 300'000, std::size_t maxEntries = 10'000);

  // A success replaces a failure of the same attempt but never an earlier success.
  void putSuccess(const std::string& provider, const std::string& attemptHash, json session);
  // A failure is kept only when the attempt has no result yet.
  void putFailure(const std::string& provider, const std::string& attemptHash, std::string message,
                  std::string code = {});
  // The result, removed; nullopt when there is none or it has expired.
  std::optional<Result> take(const std::string& provider, const std::string& attemptHash);

  std::size_t size() const;

private:
  struct Entry {
    Result result;
    std::int64_t expiresAt = 0;
    std::uint64_t seq = 0;
  };
  void put(const std::string& key, Result result, bool replaceFailure);
  void evict(std::int64_t now);

  const Clock& clock_;
  const std::int64_t ttlMillis_;
  const std::size_t maxEntries_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  // Keys in the order they were stored; an entry whose seq differs was replaced or taken since.
  std::deque<std::pair<std::string, std::uint64_t>> order_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace vask::signin
