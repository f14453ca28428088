/*
 * Evaluates Brownian bridges by repeatedly splitting an interval at its midpoint and drawing that
 * midpoint from a normal keyed by its own position, so the same (key, a, b, endpoints) always give
 * the same path. at descends the split tree toward one position, while fill visits only the
 * subtrees that overlap the requested range. PinnedWalk cuts the integer line into period-long
 * segments, each a unit-variance bridge from 0 to 0 with a key hashed from the segment index.
 */
#include "brownian_bridge.h"

#include <algorithm>
#include <cmath>

#include "civil_time.h"
#include "counter_random.h"

namespace vask::market {

Bridge::Bridge(std::uint64_t key, std::int64_t a, double valueA, std::int64_t b, double valueB, double stepVariance)
    : key_(key), a_(a), b_(b), valueA_(valueA), valueB_(valueB), stepVariance_(stepVariance) {}

// Conditional law of a Brownian point between two known ones.
double Bridge::midpoint(std::int64_t lo, double loValue, std::int64_t hi, double hiValue, std::int64_t m) const {
  const double span = static_cast<double>(hi - lo);
  const double left = static_cast<double>(m - lo);
  const double right = static_cast<double>(hi - m);
  // The bridge point's mean lies on the straight line between the ends, and its variance is
  // stepVariance * left * right / span; for lo = 0, hi = 4, m = 2 that is stepVariance * 2 * 2 / 4
  // = stepVariance.
  const double mean = loValue + (hiValue - loValue) * (left / span);
  const double sd = std::sqrt(stepVariance_ * left * right / span);
  return mean + sd * normalAt(key_, static_cast<std::uint64_t>(m));
}

double Bridge::at(std::int64_t position) const {
  if (position <= a_) return valueA_;
  if (position >= b_) return valueB_;
  std::int64_t lo = a_, hi = b_;
  double loValue = valueA_, hiValue = valueB_;
  // Position lies strictly inside (lo, hi), so hi - lo is at least 2 and m falls strictly inside
  // as well; each pass shrinks the interval, and the loop ends on an exact hit.
  for (;;) {
    const std::int64_t m = lo + (hi - lo) / 2;
    const double value = midpoint(lo, loValue, hi, hiValue, m);
    if (position == m) return value;
    if (position < m) {
      hi = m;
      hiValue = value;
    } else {
      lo = m;
      loValue = value;
    }
  }
}

void Bridge::fillRange(std::int64_t lo, double loValue, std::int64_t hi, double hiValue, std::int64_t from,
                       std::int64_t to, double* out) const {
  // An interval narrower than 2 has no integer strictly inside it, so nothing is left to draw.
  if (hi - lo < 2) return;
  const std::int64_t m = lo + (hi - lo) / 2;
  const double value = midpoint(lo, loValue, hi, hiValue, m);
  if (m >= from && m <= to) out[m - from] = value;
  // Each half is only entered when the requested range reaches into it, which keeps a range fill
  // near O(range + log n).
  if (from < m) fillRange(lo, loValue, m, value, from, to, out);
  if (to > m) fillRange(m, value, hi, hiValue, from, to, out);
}

void Bridge::fill(std::int64_t from, std::int64_t to, double* out) const {
  from = std::max(from, a_);
  to = std::min(to, b_);
  if (from > to) return;
  // fillRange only writes interior midpoints, so the known endpoints are copied in here; out needs
  // room for to - from + 1 values after clamping.
  if (from == a_) out[0] = valueA_;
  if (to == b_) out[b_ - from] = valueB_;
  fillRange(a_, valueA_, b_, valueB_, from, to, out);
}

PinnedWalk::PinnedWalk(std::uint64_t key, std::int64_t period, std::int64_t phase)
    : key_(key), period_(period), phase_(floorMod(phase, period)) {}

Bridge PinnedWalk::segment(std::int64_t index) const {
  const std::int64_t start = index * period_ - phase_;
  return Bridge(hashKey(key_, static_cast<std::uint64_t>(index)), start, 0.0, start + period_, 0.0, 1.0);
}

double PinnedWalk::at(std::int64_t step) const {
  // With period 10 and phase 3, step 7 gives index 1 (segment 7..17) and step 6 gives index 0
  // (segment -3..7); a pin step therefore opens its segment and reads 0.
  return segment(floorDiv(step + phase_, period_)).at(step);
}

void PinnedWalk::fill(std::int64_t first, std::int64_t last, std::vector<double>& out) const {
  if (last < first) return;
  const std::size_t base = out.size();
  out.resize(base + static_cast<std::size_t>(last - first + 1));
  std::int64_t step = first;
  while (step <= last) {
    const std::int64_t index = floorDiv(step + phase_, period_);
    // This excludes the next pin, which is instead written as the first value of the next
    // segment's fill.
    const std::int64_t segmentEnd = (index + 1) * period_ - phase_ - 1;  // last step before the next pin
    const std::int64_t upTo = std::min(last, segmentEnd);
    segment(index).fill(step, upTo, out.data() + base + (step - first));
    step = upTo + 1;
  }
}

}  // namespace vask::market
