/*
 * Keeps one token bucket per class and subject, keyed as class + '\n' + subject and refilled
 * lazily from the monotonic clock on each decide() call. take() and check() share decide() and
 * differ only in whether tokens are spent. When a new key would pass kMaxBuckets, buckets that
 * have refilled to capacity are dropped first, and every bucket is dropped if that does not get
 * under the cap. setRule() discards the buckets of its class so the new rule starts fresh.
 */
#include "http/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace vask::http {

namespace {
constexpr std::size_t kMaxBuckets = 100000;
}

RateLimiter::RateLimiter(const Clock& clock, std::map<std::string, RateRule> rules)
    : clock_(clock), rules_(std::move(rules)) {}

RateLimiter::Decision RateLimiter::take(const std::string& cls, const std::string& subject, double cost) {
  return decide(cls, subject, cost, true);
}

RateLimiter::Decision RateLimiter::check(const std::string& cls, const std::string& subject, double cost) {
  return decide(cls, subject, cost, false);
}

RateLimiter::Decision RateLimiter::decide(const std::string& cls, const std::string& subject, double cost,
                                          bool spend) {
  std::lock_guard lock(mutex_);
  auto rule = rules_.find(cls);
  // A missing rule, or a capacity of zero or less, disables limiting: the default Decision allows
  // the request.
  if (rule == rules_.end() || rule->second.capacity <= 0) return {};
  const RateRule r = rule->second;
  // Buckets measure intervals, so a wall clock that jumps (forward, then back) cannot freeze them.
  const std::int64_t now = clock_.monotonicMillis();
  const std::string key = cls + '\n' + subject;
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    if (buckets_.size() >= kMaxBuckets) evictFullBuckets(now);
    // A new subject starts with a full bucket.
    it = buckets_.emplace(key, Bucket{r.capacity, now}).first;
  }
  Bucket& b = it->second;
  // Negative intervals clamp to 0 s. Example: with a refill of 0.5/s, 3000 ms since the last
  // update adds 1.5 tokens, capped at capacity.
  const double elapsed = static_cast<double>(std::max<std::int64_t>(0, now - b.updatedAt)) / 1000.0;
  b.tokens = std::min(r.capacity, b.tokens + elapsed * r.refillPerSecond);
  b.updatedAt = std::max(b.updatedAt, now);
  if (b.tokens >= cost) {
    if (spend) b.tokens -= cost;
    return {};
  }
  Decision d;
  d.allowed = false;
  // Example: refill 0.5/s, 0.2 tokens, cost 1: the missing 0.8 needs 1.6 s, rounded up to 2. A
  // rule that never refills answers 3600 s.
  const double missing = cost - b.tokens;
  d.retryAfterSeconds =
      r.refillPerSecond > 0 ? std::max(1, static_cast<int>(std::ceil(missing / r.refillPerSecond))) : 3600;
  return d;
}

void RateLimiter::evictFullBuckets(std::int64_t now) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    const auto cls = it->first.substr(0, it->first.find('\n'));
    const auto rule = rules_.find(cls);
    // A bucket whose class has no rule gets capacity 0, so it counts as full and is evicted.
    const double refill = rule == rules_.end() ? 0 : rule->second.refillPerSecond;
    const double cap = rule == rules_.end() ? 0 : rule->second.capacity;
    const double tokens = it->second.tokens + static_cast<double>(now - it->second.updatedAt) / 1000.0 * refill;
    // A bucket at capacity holds nothing a fresh bucket would not, so dropping it loses no
    // limiting.
    it = tokens >= cap ? buckets_.erase(it) : std::next(it);
  }
  // Still full of active buckets: drop everything rather than grow without bound.
  if (buckets_.size() >= kMaxBuckets) buckets_.clear();
}

void RateLimiter::setRule(const std::string& cls, RateRule rule) {
  std::lock_guard lock(mutex_);
  rules_[cls] = rule;
  for (auto it = buckets_.begin(); it != buckets_.end();)
    it = it->first.rfind(cls + '\n', 0) == 0 ? buckets_.erase(it) : std::next(it);
}

std::map<std::string, RateRule> RateLimiter::rules() const {
  std::lock_guard lock(mutex_);
  return rules_;
}

void RateLimiter::reset() {
  std::lock_guard lock(mutex_);
  buckets_.clear();
}

}  // namespace vask::http
