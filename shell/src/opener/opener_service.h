#pragma once
// The opener ("plugin:opener|..."): a URL within the opener scope goes to the system's handler
// (browser, mail, telephone); an existing item can be shown in its folder. Opening a file path,
// or a URL with a program of the page's choosing, is not offered.
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "bridge/command_router.h"

namespace vask::opener {

struct SystemOpener {
  std::function<bool(const QUrl&)> openUrl;         // hand a URL to the system
  std::function<bool(const QString&)> revealItem;   // show a file or folder in the file manager
};

// QDesktopServices for URLs; the desktop's file manager (over D-Bus) or the item's folder for
// revealing.
SystemOpener platformOpener();

std::optional<std::string> registerOpenerCommands(bridge::CommandRouter& router, SystemOpener opener);

}  // namespace vask::opener
