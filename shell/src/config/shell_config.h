#pragma once
#include <string>

#include "security/content_security_policy.h"

namespace vask::config {

// Everything the shell derives from its build configuration at start.
struct ShellConfig {
  security::ApiOrigin api;
  std::string contentSecurityPolicy;
};

// Throws std::runtime_error naming the bad setting (for example an API URL that is neither HTTPS
// nor a loopback development address).
ShellConfig loadShellConfig();

}  // namespace vask::config
