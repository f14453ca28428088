#include "util/sodium_init.h"

#include <sodium.h>

#include <stdexcept>

namespace vask {
void ensureSodium() {
  // sodium_init is itself thread-safe and idempotent; the static keeps the check to one call.
  static const int rc = sodium_init();
  if (rc < 0) throw std::runtime_error("libsodium failed to initialise");
}
}  // namespace vask
