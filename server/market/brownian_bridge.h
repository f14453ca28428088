// Brownian paths that can be evaluated at any integer step without walking
// from the start: values are refined by midpoint splitting (Levy's
// construction), each midpoint drawn from a key of its own position, so a
// single point costs O(log n) draws and a range O(range + log n).
#pragma once

#include <cstdint>
#include <vector>

namespace vask::market {

// A Brownian bridge between two known values at integer positions a < b with
// the given variance per step. Interior values depend only on (key, a, b,
// endpoints), never on which points were asked for before.
class Bridge {
 public:
  Bridge(std::uint64_t key, std::int64_t a, double valueA, std::int64_t b, double valueB, double stepVariance);

  double at(std::int64_t position) const;
  // Writes positions [from, to] (clamped to [a, b]) into out[position - from].
  void fill(std::int64_t from, std::int64_t to, double* out) const;

 private:
  double midpoint(std::int64_t lo, double loValue, std::int64_t hi, double hiValue, std::int64_t m) const;
  void fillRange(std::int64_t lo, double loValue, std::int64_t hi, double hiValue, std::int64_t from,
                 std::int64_t to, double* out) const;

  std::uint64_t key_;
  std::int64_t a_;
  std::int64_t b_;
  double valueA_;
  double valueB_;
  double stepVariance_;
};

// A unit-variance random walk over all integer steps, pinned to zero at every
// multiple of `period` (shifted by `phase`). Pinning keeps a price wandering
// around its base level however far the clock runs, while any step is still
// one bridge evaluation away.
class PinnedWalk {
 public:
  PinnedWalk(std::uint64_t key, std::int64_t period, std::int64_t phase);

  double at(std::int64_t step) const;
  // Values for steps [first, last] appended to out.
  void fill(std::int64_t first, std::int64_t last, std::vector<double>& out) const;

 private:
  Bridge segment(std::int64_t index) const;

  std::uint64_t key_;
  std::int64_t period_;
  std::int64_t phase_;
};

}  // namespace vask::market
