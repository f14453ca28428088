/*
 * Parses clock specs and keeps the process clock. nowMillis gives wall time under the current
 * setting: real, fixed, or real plus an offset. monotonicMillis gives a reading that never falls.
 * Public methods take mutex_, while the *Locked helpers and rebase expect it already held. set and
 * advance rebase the monotonic reading under the old setting before changing it.
 */
#include "clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "util/text.h"

namespace vask {

namespace {
// Accepts a leading '+', which from_chars does not; a '-' is handled by from_chars. The whole
// string must be consumed: "+90" gives 90, while "12x" and "" give nothing.
std::optional<std::int64_t> parseInt(std::string_view s) {
  std::int64_t v = 0;
  if (s.empty()) return std::nullopt;
  const char* b = s.data();
  if (*b == '+') ++b;
  auto [ptr, ec] = std::from_chars(b, s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// The suffix must follow at least one character, so a bare "s" is not read as an empty number.
// "-90m" gives -90 × 60000 = -5400000. A number with no suffix, such as "3600000", is taken as
// milliseconds.
std::optional<std::int64_t> parseDuration(std::string_view s) {
  struct Unit {
    std::string_view suffix;
    std::int64_t millis;
  };
  static constexpr Unit units[] = {{"ms", 1}, {"s", 1000}, {"m", 60000}, {"h", 3600000}, {"d", 86400000}};
  for (const auto& u : units) {
    if (s.size() > u.suffix.size() && s.substr(s.size() - u.suffix.size()) == u.suffix) {
      const auto n = parseInt(s.substr(0, s.size() - u.suffix.size()));
      if (n) return *n * u.millis;
    }
  }
  return parseInt(s);
}

std::optional<std::int64_t> parseInstant(std::string_view s) {
  if (auto t = text::parseIsoTime(s)) return t;
  return parseInt(s);
}
}  // namespace

std::optional<ClockSetting> ClockSetting::parse(std::string_view spec, std::string& error) {
  if (spec == "real") return ClockSetting{};
  // rfind(prefix, 0) only matches at position 0, making it a starts-with test.
  if (spec.rfind("fixed:", 0) == 0) {
    if (auto t = parseInstant(spec.substr(6))) return ClockSetting{Mode::Fixed, *t};
    error = "fixed clock needs an ISO time or epoch milliseconds";
    return std::nullopt;
  }
  if (spec.rfind("offset:", 0) == 0) {
    if (auto d = parseDuration(spec.substr(7))) return ClockSetting{Mode::Offset, *d};
    error = "offset clock needs a duration such as -90m, +2d or 3600000";
    return std::nullopt;
  }
  if (auto t = text::parseIsoTime(spec)) return ClockSetting{Mode::Fixed, *t};
  error = "clock must be real, fixed:<time>, offset:<duration> or an ISO time";
  return std::nullopt;
}

std::string ClockSetting::describe() const {
  switch (mode) {
    case Mode::Real: return "real";
    case Mode::Fixed: return "fixed:" + text::isoTime(value);
    // Always printed in milliseconds, so "offset:-90m" is described as "offset:-5400000ms".
    case Mode::Offset: return "offset:" + std::to_string(value) + "ms";
  }
  return "real";
}

std::int64_t Clock::realMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::steadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::nowLocked() const {
  switch (setting_.mode) {
    case ClockSetting::Mode::Real: return realMillis();
    case ClockSetting::Mode::Fixed: return setting_.value;
    case ClockSetting::Mode::Offset: return realMillis() + setting_.value;
  }
  return realMillis();
}

std::int64_t Clock::monotonicLocked() const {
  if (setting_.mode == ClockSetting::Mode::Fixed) return monotonicBase_;
  // Base plus steady time elapsed since the last rebase. A fixed clock returns the base unchanged.
  return monotonicBase_ + (steadyMillis() - steadyBase_);
}

void Clock::rebase(std::int64_t jump) {
  // Freezes the current reading into the base, adding the jump only when it moves forward, then
  // restarts steady measurement from now.
  monotonicBase_ = monotonicLocked() + std::max<std::int64_t>(0, jump);
  steadyBase_ = steadyMillis();
}

std::int64_t Clock::nowMillis() const {
  std::lock_guard lock(mutex_);
  return nowLocked();
}

std::int64_t Clock::monotonicMillis() const {
  std::lock_guard lock(mutex_);
  return monotonicLocked();
}

ClockSetting Clock::setting() const {
  std::lock_guard lock(mutex_);
  return setting_;
}

void Clock::set(ClockSetting setting) {
  std::lock_guard lock(mutex_);
  // "now" is evaluated briefly under the new setting to measure the jump, then the old setting is
  // restored so rebase reads the monotonic value as it stood. For example, fixed T changed to
  // fixed T+60000 moves monotonic forward 60000 ms; setting it back gives a negative jump, which
  // is clamped to 0.
  const std::int64_t before = nowLocked();
  const ClockSetting old = setting_;
  setting_ = setting;
  const std::int64_t jump = nowLocked() - before;
  setting_ = old;
  rebase(jump);
  setting_ = setting;
}

void Clock::advance(std::int64_t millis) {
  std::lock_guard lock(mutex_);
  rebase(millis);
  // A real clock becomes an offset clock, so advance(5000) leaves Offset with value 5000. A
  // negative amount moves "now" back but leaves the monotonic reading where it is.
  if (setting_.mode == ClockSetting::Mode::Real) setting_.mode = ClockSetting::Mode::Offset;
  setting_.value += millis;
}

}  // namespace vask
