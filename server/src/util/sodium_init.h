#pragma once

namespace vask {
// Initialises libsodium once per process; throws when the library cannot start.
void ensureSodium();
}  // namespace vask
