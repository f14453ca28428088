// Token-bucket rate limiting per (route class, subject). The subject is the user when signed in,
// otherwise the client address. Buckets live in memory; restarting the server forgets them. They
// run on the clock's monotonic reading, never on the wall clock.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "clock.h"
#include "config.h"

namespace vask::http {

class RateLimiter {
public:
  RateLimiter(const Clock& clock, std::map<std::string, RateRule> rules);

  struct Decision {
    bool allowed = true;
    int retryAfterSeconds = 0;  // whole seconds until one more request fits, at least 1 when refused
  };

  // Spends `cost` tokens when they are there. Classes without a rule are never limited.
  Decision take(const std::string& cls, const std::string& subject, double cost = 1);
  // Whether a request of `cost` would pass now, spending nothing.
  Decision check(const std::string& cls, const std::string& subject, double cost = 1);

  void setRule(const std::string& cls, RateRule rule);
  std::map<std::string, RateRule> rules() const;
  // Forgets every bucket (tests and the test hooks).
  void reset();

private:
  struct Bucket {
    double tokens;
    std::int64_t updatedAt;
  };
  Decision decide(const std::string& cls, const std::string& subject, double cost, bool spend);
  void evictFullBuckets(std::int64_t now);

  const Clock& clock_;
  mutable std::mutex mutex_;
  std::map<std::string, RateRule> rules_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace vask::http
