// Wrong-password limits: growing delays per account and address, an account under attack that
// still hears its owner from a new address, and one atomic check-and-count.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "auth/login_throttle.h"

namespace vask::auth {
namespace {

const LoginThrottlePolicy kPolicy{3, 6, 1, 1'000, 8'000, 60'000};

class LoginThrottleTest : public ::testing::Test {
protected:
  LoginThrottleTest() : throttle(clock, kPolicy) { clock.set({ClockSetting::Mode::Fixed, 0}); }

  // Wrong passwords from `address` until one is refused; returns how many were heard.
  int failUntilRefused(const std::string& address, const std::string& account = "owner@example.com") {
    int heard = 0;
    while (throttle.begin(account, address).allowed && heard < 100) ++heard;
    return heard;
  }

  Clock clock;
  LoginThrottle throttle;
};

TEST_F(LoginThrottleTest, DelaysGrowWithEachFailureOfOnePair) {
  struct Step {
    std::int64_t waitMs;  // time passed since the previous attempt
    bool allowed;
    int retryAfter;  // when refused
  };
  // Three free failures, then 1 s, 2 s, 4 s, 8 s and 8 s (the cap) between attempts.
  const std::vector<Step> steps = {
      {0, true, 0},     {0, true, 0},     {0, true, 0},    {0, false, 1},    {999, false, 1}, {1, true, 0},
      {1'999, false, 1}, {1, true, 0},    {3'000, false, 1}, {1'000, true, 0}, {7'999, false, 1},
      {1, true, 0},     {8'000, true, 0}, {0, false, 8},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    clock.advance(steps[i].waitMs);
    const auto a = throttle.begin("owner@example.com", "10.0.0.1");
    EXPECT_EQ(a.allowed, steps[i].allowed) << "step " << i;
    if (!steps[i].allowed) EXPECT_EQ(a.retryAfterSeconds, steps[i].retryAfter) << "step " << i;
  }
}

TEST_F(LoginThrottleTest, TheRightPasswordStartsThePairOver) {
  for (int i = 0; i < 2; ++i) throttle.begin("owner@example.com", "10.0.0.1");
  throttle.succeeded(throttle.begin("owner@example.com", "10.0.0.1"));
  EXPECT_EQ(failUntilRefused("10.0.0.1"), 3) << "the free failures again";
}

TEST_F(LoginThrottleTest, AnAccountUnderAttackStillHearsEveryNewAddressOnce) {
  // Guesses from many addresses raise the alarm for the account ...
  int guesses = 0;
  for (int a = 0; guesses < kPolicy.accountAlarmFailures; ++a)
    guesses += failUntilRefused("198.51.100." + std::to_string(a));
  // ... after which each further address is heard once before it waits, and the owner, from an
  // address that never failed, is heard at once.
  EXPECT_EQ(failUntilRefused("203.0.113.7"), 1);
  const auto owner = throttle.begin("owner@example.com", "192.0.2.1");
  EXPECT_TRUE(owner.allowed);
  throttle.succeeded(owner);
  EXPECT_TRUE(throttle.begin("other@example.com", "203.0.113.7").allowed) << "other accounts are not slowed";
  // The alarm ends once the account has been quiet for a while.
  clock.advance(kPolicy.accountQuietMs + 1);
  EXPECT_EQ(failUntilRefused("203.0.113.8"), 3);
}

TEST_F(LoginThrottleTest, ConcurrentGuessesAreCheckedAndCountedInOneStep) {
  std::atomic<int> heard = 0;
  std::vector<std::thread> guessers;
  for (int i = 0; i < 60; ++i)
    guessers.emplace_back([&] {
      if (throttle.begin("owner@example.com", "10.0.0.1").allowed) ++heard;
    });
  for (auto& t : guessers) t.join();
  EXPECT_EQ(heard.load(), kPolicy.freeFailures);
}

TEST_F(LoginThrottleTest, AWallClockJumpingBackDoesNotStretchTheDelay) {
  failUntilRefused("10.0.0.1");
  clock.set({ClockSetting::Mode::Fixed, -86'400'000});  // set back a day
  clock.advance(1'000);
  EXPECT_TRUE(throttle.begin("owner@example.com", "10.0.0.1").allowed);
}

}  // namespace
}  // namespace vask::auth
