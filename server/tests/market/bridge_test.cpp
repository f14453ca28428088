/*
 * Checks two keyed random paths: a Bridge must give identical values through at and fill and
 * differ between keys, and a PinnedWalk must be zero at its pins, agree across ranges and take
 * steps of variance about one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brownian_bridge.h"

namespace vask::market {
namespace {

TEST(Bridge, PointEvaluationMatchesRangeFill) {
  const Bridge bridge(0x1234, 10, 1.5, 400, -2.0, 0.3);
  std::vector<double> all(391);
  // fill covers 10 to 400 inclusive, 391 values, running from 1.5 at the start to -2.0 at the end.
  bridge.fill(10, 400, all.data());
  EXPECT_EQ(all.front(), 1.5);
  EXPECT_EQ(all.back(), -2.0);
  for (std::int64_t p = 10; p <= 400; ++p) EXPECT_EQ(bridge.at(p), all[static_cast<std::size_t>(p - 10)]) << p;

  // A window sees exactly the same values as the full fill.
  std::vector<double> window(41);
  // The window 123 to 163 inclusive holds 41 values, and value i must equal all[113 + i].
  bridge.fill(123, 163, window.data());
  for (std::size_t i = 0; i < window.size(); ++i) EXPECT_EQ(window[i], all[123 - 10 + i]);
}

TEST(Bridge, DifferentKeysGiveDifferentPaths) {
  const Bridge a(1, 0, 0.0, 64, 0.0, 1.0);
  const Bridge b(2, 0, 0.0, 64, 0.0, 1.0);
  EXPECT_NE(a.at(32), b.at(32));
}

TEST(PinnedWalk, ZeroAtPinsAndConsistentAcrossSegments) {
  const std::int64_t period = 64;
  const std::int64_t phase = 13;
  const PinnedWalk walk(99, period, phase);
  // Pins fall at multiples of period minus phase, here -13, 51, 115 and so on.
  for (std::int64_t k = -3; k <= 3; ++k) EXPECT_EQ(walk.at(k * period - phase), 0.0);

  std::vector<double> values;
  walk.fill(-150, 150, values);
  ASSERT_EQ(values.size(), 301u);
  for (std::int64_t s = -150; s <= 150; ++s) EXPECT_EQ(values[static_cast<std::size_t>(s + 150)], walk.at(s)) << s;
}

TEST(PinnedWalk, StepsHaveUnitVariance) {
  // A fixed key makes this deterministic; the bound is wide enough for any sane generator.
  const PinnedWalk walk(7, 512, 0);
  std::vector<double> values;
  // 20480 steps over 40 periods; the variance is the mean square step minus the squared mean step.
  walk.fill(0, 512 * 40, values);
  double sum = 0, sumSquares = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double step = values[i] - values[i - 1];
    sum += step;
    sumSquares += step * step;
  }
  const double n = static_cast<double>(values.size() - 1);
  const double variance = sumSquares / n - (sum / n) * (sum / n);
  EXPECT_NEAR(variance, 1.0, 0.05);
}

}  // namespace
}  // namespace vask::market
