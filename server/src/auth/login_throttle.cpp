/*
 * Counts password failures per account and per account-and-address pair, all under one mutex.
 * begin starts an account's count over after a quiet spell, gives fewer free failures once that
 * count reaches the alarm level, and refuses while the pair's doubling delay since its last
 * attempt still runs; otherwise it counts the attempt as a failure at once. succeeded forgets the
 * pair and takes one failure off the account.
 */
#include "auth/login_throttle.h"

#include <algorithm>

namespace vask::auth {

namespace {
constexpr std::size_t kMaxEntries = 100'000;

std::string pairKey(const std::string& accountKey, const std::string& address) {
  return accountKey + '\n' + address;
}
}  // namespace

LoginThrottle::LoginThrottle(const Clock& clock, LoginThrottlePolicy policy) : clock_(clock), policy_(policy) {}

// With base 1000 ms and 5 free failures: 4 failures wait 0, 5 wait 1000 ms, 7 wait 4000 ms. The
// shift stops at 30 doublings and the result at maxDelayMs.
std::int64_t LoginThrottle::delayAfter(int failures, int freeFailures) const {
  if (failures < freeFailures) return 0;
  const int doublings = std::min(failures - freeFailures, 30);
  return std::min(policy_.maxDelayMs, policy_.baseDelayMs << doublings);
}

LoginThrottle::Attempt LoginThrottle::begin(const std::string& accountKey, const std::string& address) {
  std::lock_guard lock(mutex_);
  const std::int64_t now = clock_.monotonicMillis();
  if (pairs_.size() >= kMaxEntries || accounts_.size() >= kMaxEntries) evictIdle(now);

  Attempt attempt{true, 0, accountKey, address};
  AccountState& account = accounts_[accountKey];
  if (now - account.lastAt > policy_.accountQuietMs) account.failures = 0;
  const bool alarmed = account.failures >= policy_.accountAlarmFailures;
  const int freeFailures = alarmed ? policy_.alarmedFreeFailures : policy_.freeFailures;

  PairState& pair = pairs_[pairKey(accountKey, address)];
  const std::int64_t wait = pair.lastAt + delayAfter(pair.failures, freeFailures) - now;
  if (wait > 0) {
    attempt.allowed = false;
    // Rounds up to whole seconds, with at least 1: a 1500 ms wait gives 2.
    attempt.retryAfterSeconds = static_cast<int>(std::max<std::int64_t>(1, (wait + 999) / 1000));
    return attempt;
  }
  ++pair.failures;
  pair.lastAt = now;
  ++account.failures;
  account.lastAt = now;
  return attempt;
}

void LoginThrottle::succeeded(const Attempt& attempt) {
  std::lock_guard lock(mutex_);
  pairs_.erase(pairKey(attempt.accountKey, attempt.address));
  if (auto it = accounts_.find(attempt.accountKey); it != accounts_.end() && it->second.failures > 0)
    --it->second.failures;
}

void LoginThrottle::reset() {
  std::lock_guard lock(mutex_);
  pairs_.clear();
  accounts_.clear();
}

void LoginThrottle::evictIdle(std::int64_t now) {
  // A pair idle for longer than the longest delay, or a quiet account, holds nothing worth keeping.
  std::erase_if(pairs_, [&](const auto& e) { return now - e.second.lastAt > policy_.maxDelayMs; });
  std::erase_if(accounts_, [&](const auto& e) { return now - e.second.lastAt > policy_.accountQuietMs; });
  // If pruning leaves a map at the cap, that map is emptied, so neither map grows past
  // kMaxEntries.
  if (pairs_.size() >= kMaxEntries) pairs_.clear();
  if (accounts_.size() >= kMaxEntries) accounts_.clear();
}

}  // namespace vask::auth
