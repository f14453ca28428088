#pragma once
// The shell's own command families for sign-in: "apple-signin" and "web-auth", over this
// platform's modules.
#include <QString>
#include <optional>
#include <string>

#include "bridge/command_router.h"

namespace vask::signin {

// Each returns an error text when registration fails.
std::optional<std::string> registerAppleSignIn(bridge::CommandRouter& router);
// `dataFolder` holds the sign-in sheet's own browser profile.
std::optional<std::string> registerWebAuth(bridge::CommandRouter& router, const QString& dataFolder);

}  // namespace vask::signin
