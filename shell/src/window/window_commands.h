#pragma once
// The window family ("plugin:window|..."): queries and the few actions the page may take on
// "main" (drag, resize-drag, maximize, unminimize, show, focus). Sizes and positions are in
// physical pixels, as the page's window API expects.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "bridge/command_router.h"

namespace vask::window {

// `window` gives the window "main", or nullptr while it does not exist yet.
std::optional<std::string> registerWindowCommands(bridge::CommandRouter& router, std::function<QWidget*()> window);

}  // namespace vask::window
