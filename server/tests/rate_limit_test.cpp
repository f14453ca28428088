// Token buckets per class and subject.
#include <gtest/gtest.h>

#include "http/rate_limit.h"

namespace vask::http {
namespace {

class RateLimitTest : public ::testing::Test {
protected:
  // One rule, auth with capacity 3 and 0.5 tokens a second; the clock is fixed at 0, so time
  // passes only through advance or set.
  RateLimitTest() : limiter(clock, {{"auth", {3, 0.5}}}) { clock.set({ClockSetting::Mode::Fixed, 0}); }
  Clock clock;
  RateLimiter limiter;
};

TEST_F(RateLimitTest, ABurstUpToCapacityPassesThenWaitsForRefill) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("auth", "ip:1").allowed) << i;
  const auto refused = limiter.take("auth", "ip:1");
  EXPECT_FALSE(refused.allowed);
  EXPECT_EQ(refused.retryAfterSeconds, 2);  // one token at 0.5 per second
  // At 0.5 tokens per 1000 ms, 1999 ms yields 0.9995 of a token, still short of one; the next
  // millisecond completes it.
  clock.advance(1999);
  EXPECT_FALSE(limiter.take("auth", "ip:1").allowed);
  clock.advance(1);
  EXPECT_TRUE(limiter.take("auth", "ip:1").allowed);
  EXPECT_FALSE(limiter.take("auth", "ip:1").allowed);
}

TEST_F(RateLimitTest, SubjectsAndClassesHaveTheirOwnBuckets) {
  for (int i = 0; i < 3; ++i) limiter.take("auth", "ip:1");
  EXPECT_TRUE(limiter.take("auth", "ip:2").allowed);
  EXPECT_TRUE(limiter.take("read", "ip:1").allowed) << "a class without a rule is not limited";
}

TEST_F(RateLimitTest, CheckSpendsNothing) {
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(limiter.check("auth", "ip:1").allowed);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("auth", "ip:1").allowed);
  EXPECT_FALSE(limiter.check("auth", "ip:1").allowed);
}

TEST_F(RateLimitTest, RefillNeverExceedsCapacityAndABackwardClockDoesNotBreakIt) {
  clock.advance(3'600'000);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("auth", "ip:1").allowed);
  EXPECT_FALSE(limiter.take("auth", "ip:1").allowed);
  clock.set({ClockSetting::Mode::Fixed, 0});  // time moved back
  EXPECT_FALSE(limiter.take("auth", "ip:1").allowed);
  // Two seconds past the moment the bucket emptied is one token at 0.5 a second, enough for this
  // single take.
  clock.set({ClockSetting::Mode::Fixed, 3'600'000 + 2000});
  EXPECT_TRUE(limiter.take("auth", "ip:1").allowed);
}

TEST_F(RateLimitTest, AWallClockThatJumpsForwardAndBackDoesNotFreezeTheBuckets) {
  // An operator's clock moves a day forward, the bucket is used, the clock comes back.
  Clock real;
  // Capacity 1 and 1000 tokens a second is one token per millisecond, so any real elapsed time
  // refills it.
  RateLimiter realLimiter(real, {{"auth", {1, 1000}}});
  EXPECT_TRUE(realLimiter.take("auth", "ip:1").allowed);
  // Offset mode puts this clock a day ahead of real time; the take there must still pass.
  real.set({ClockSetting::Mode::Offset, 86'400'000});
  ASSERT_TRUE(realLimiter.take("auth", "ip:1").allowed);
  // Resetting the setting brings the clock back by the whole day after the bucket was used.
  real.set({});
  // Polls for up to five real seconds instead of sleeping a fixed time, so the loop ends as soon
  // as a token comes back.
  const auto deadline = Clock::realMillis() + 5'000;
  bool refilled = false;
  while (!refilled && Clock::realMillis() < deadline) refilled = realLimiter.take("auth", "ip:1").allowed;
  EXPECT_TRUE(refilled) << "one token a millisecond refills at once unless the bucket is frozen";

  // A fixed clock set forward and back again: the way back costs nothing, time forward still counts.
  for (int i = 0; i < 3; ++i) limiter.take("auth", "ip:1");
  // Set forward a day and straight back with no take between; the buckets still get the refill for
  // that day.
  clock.set({ClockSetting::Mode::Fixed, 86'400'000});
  clock.set({ClockSetting::Mode::Fixed, 0});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("auth", "ip:1").allowed) << "refilled by the day forward";
  EXPECT_FALSE(limiter.take("auth", "ip:1").allowed);
  // 2000 ms at 0.5 a second is one token, earned from 0 onward rather than from the day mark.
  clock.advance(2000);
  EXPECT_TRUE(limiter.take("auth", "ip:1").allowed) << "not frozen until the wall clock catches up";
}

TEST_F(RateLimitTest, ChangingARuleStartsItsBucketsAfresh) {
  for (int i = 0; i < 3; ++i) limiter.take("auth", "ip:1");
  // Capacity 1 with zero refill: the old empty bucket is replaced by a full one, and with no
  // refill the next take is refused yet still reports a wait of at least a second.
  limiter.setRule("auth", {1, 0});
  EXPECT_TRUE(limiter.take("auth", "ip:1").allowed);
  const auto refused = limiter.take("auth", "ip:1");
  EXPECT_FALSE(refused.allowed);
  EXPECT_GE(refused.retryAfterSeconds, 1);
}

}  // namespace
}  // namespace vask::http
