#pragma once
#include <string>

namespace vask::app {

// Starts `executable` again as a new, detached process (own session, no arguments, this
// environment). Called once the old process has shut its web engine and services down, so the
// new one finds the profile, the stores and the single-instance lock free. Returns false when the
// process could not be started.
bool relaunchDetached(const std::string& executable);

}  // namespace vask::app
