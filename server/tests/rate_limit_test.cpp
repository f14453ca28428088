// Token buckets per class and subject.
#include <gtest/gtest.h>

#include "http/rate_limit.h"

namespace vask::http {
namespace {

class RateLimitTest : public ::testing::Test {
protected:
  RateLimitTest() : limiter(clock, {{"auth", {3, 0.5}}}) { clock.set({ClockSetting::Mode::Fixed, 0}); }
  Clock clock;
  RateLimiter limiter;
};

TEST_F(RateLimitTest, ABurstUpToCapacityPassesThenWaitsForRefill) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.take("auth", "ip:1").allowed) << i;
  const auto refused = limiter.take("auth", "ip:1");
  EXPECT_FALSE(refused.allowed);
  EXPECT_EQ(refused.retryAfterSeconds, 2);  // one token at 0.5 per second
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
  clock.set({ClockSetting::Mode::Fixed, 3'600'000 + 2000});
  EXPECT_TRUE(limiter.take("auth", "ip:1").allowed);
}

TEST_F(RateLimitTest, ChangingARuleStartsItsBucketsAfresh) {
  for (int i = 0; i < 3; ++i) limiter.take("auth", "ip:1");
  limiter.setRule("auth", {1, 0});
  EXPECT_TRUE(limiter.take("auth", "ip:1").allowed);
  const auto refused = limiter.take("auth", "ip:1");
  EXPECT_FALSE(refused.allowed);
  EXPECT_GE(refused.retryAfterSeconds, 1);
}

}  // namespace
}  // namespace vask::http
