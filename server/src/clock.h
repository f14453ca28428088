// The server's one source of time. Everything that reads "now" (token lifetimes, rate limits,
// idempotency windows, the simulated market) goes through a Clock so that `--clock` and the test
// hook can fix or shift time for the whole process at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vask {

struct ClockSetting {
  enum class Mode { Real, Fixed, Offset };
  Mode mode = Mode::Real;
  std::int64_t value = 0;  // Fixed: epoch milliseconds; Offset: milliseconds added to real time

  // "real", "fixed:<ISO time|epoch ms>", "offset:<±N[ms|s|m|h|d]>", or a bare ISO time (fixed).
  static std::optional<ClockSetting> parse(std::string_view spec, std::string& error);
  std::string describe() const;
};

class Clock {
public:
  explicit Clock(ClockSetting setting = {}) : setting_(setting) {}

  std::int64_t nowMillis() const;
  std::int64_t nowSeconds() const { return nowMillis() / 1000; }
  // Milliseconds that only ever grow, for measuring intervals (rate limits, sign-in delays): the
  // steady clock, plus every forward move made through `set` or `advance`. The wall clock jumping
  // back and forth (or the clock being set back) never moves it backwards; a fixed clock holds
  // it still until moved.
  std::int64_t monotonicMillis() const;

  ClockSetting setting() const;
  void set(ClockSetting setting);
  // Moves a fixed clock forward, or grows the offset of a real/offset clock.
  void advance(std::int64_t millis);

  static std::int64_t realMillis();

private:
  std::int64_t nowLocked() const;
  std::int64_t monotonicLocked() const;
  // Re-bases the monotonic reading before a setting change that moves "now" by `jump` ms.
  void rebase(std::int64_t jump);

  mutable std::mutex mutex_;
  ClockSetting setting_;
  std::int64_t monotonicBase_ = 0;  // the monotonic reading at the last setting change
  std::int64_t steadyBase_ = steadyMillis();

  static std::int64_t steadyMillis();
};

}  // namespace vask
