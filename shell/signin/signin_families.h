#pragma once
// The shell's own command families for sign-in: "apple-signin" and "web-auth".
#include <optional>
#include <string>

#include "bridge/command_router.h"

namespace vask::signin {

// Each returns an error text when registration fails.
std::optional<std::string> registerAppleSignIn(bridge::CommandRouter& router);
std::optional<std::string> registerWebAuth(bridge::CommandRouter& router);

}  // namespace vask::signin
