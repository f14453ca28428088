#pragma once
// The page-facing commands of "apple-signin" and "web-auth" over a platform module. Argument
// checks run where the command is dispatched; the module's blocking call runs through
// `runBlocking` (a worker pool, never the thread that serves the bridge); every outcome settles
// the page's call exactly once.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/command_types.h"
#include "signin/bridge_module.h"

namespace vask::signin {

// Runs a task on a worker thread; the task may block for as long as a sheet is up.
using BlockingRunner = std::function<void(std::function<void()> task)>;

using CommandList = std::vector<std::pair<std::string, bridge::CommandHandler>>;

// "is_supported" and "sign_in" (optional `nonce`).
CommandList appleSignInCommands(AppleSignInModule module, BlockingRunner runBlocking);

// "is_supported" and "start" (`authUrl`, optional `callbackScheme`).
CommandList webAuthCommands(WebAuthModule module, BlockingRunner runBlocking);

}  // namespace vask::signin
