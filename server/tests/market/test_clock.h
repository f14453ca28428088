// Helpers for writing instants in tests.
#pragma once

#include <cstdint>

#include "civil_time.h"

namespace vask::market::testing {

// Epoch milliseconds of a UTC wall time: the start of the civil day plus hours, minutes and
// seconds scaled by the millisecond constants.
inline std::int64_t utcMillis(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
  return startOfUtcDay(daysFromCivil(year, month, day)) + hour * kMillisPerHour + minute * kMillisPerMinute +
         second * kMillisPerSecond;
}

// The civil day alone, with no time of day and no conversion to milliseconds.
inline CivilDay date(int year, unsigned month, unsigned day) { return daysFromCivil(year, month, day); }

}  // namespace vask::market::testing
