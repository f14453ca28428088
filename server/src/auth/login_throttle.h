// Wrong-password limits for e-mail sign-in. Failures are counted per account and client address,
// and each failure beyond a few free ones makes that pair wait twice as long before its next
// attempt. Many failures on one account (from anywhere) only shrink the free attempts of every
// address to one: a person signing in from an address that has not failed is always heard, so
// guessing at an account never locks its owner out.
//
// `begin` checks and counts in one step (the attempt counts as a failure until `succeeded`), so
// concurrent guesses cannot slip past the limit. Intervals run on the monotonic clock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "clock.h"

namespace vask::auth {

struct LoginThrottlePolicy {
  int freeFailures = 5;               // per account and address before delays start
  int accountAlarmFailures = 20;      // failures on one account that slow every address
  int alarmedFreeFailures = 1;        // per address while the account is under attack
  std::int64_t baseDelayMs = 1'000;   // the first delay; each further failure doubles it
  std::int64_t maxDelayMs = 15 * 60'000;
  std::int64_t accountQuietMs = 15 * 60'000;  // an account's count starts over after this long without a failure
};

class LoginThrottle {
public:
  explicit LoginThrottle(const Clock& clock, LoginThrottlePolicy policy = {});

  struct Attempt {
    bool allowed = true;
    int retryAfterSeconds = 0;  // when refused: whole seconds until this pair may try again
    std::string accountKey;
    std::string address;
  };
  // Whether this pair may try a password now; an allowed attempt is counted as a failure at once.
  Attempt begin(const std::string& accountKey, const std::string& address);
  // The password was right: the attempt was no failure and the pair starts over.
  void succeeded(const Attempt& attempt);

  void reset();

private:
  struct PairState {
    int failures = 0;
    std::int64_t lastAt = 0;
  };
  struct AccountState {
    int failures = 0;
    std::int64_t lastAt = 0;
  };
  std::int64_t delayAfter(int failures, int freeFailures) const;
  void evictIdle(std::int64_t now);

  const Clock& clock_;
  const LoginThrottlePolicy policy_;
  std::mutex mutex_;
  std::unordered_map<std::string, PairState> pairs_;
  std::unordered_map<std::string, AccountState> accounts_;
};

}  // namespace vask::auth
