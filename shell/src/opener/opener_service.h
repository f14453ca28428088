#pragma once
// The opener ("plugin:opener|..."): a URL within the opener scope goes to the system's handler
// (browser, mail, telephone); an existing item inside the application's own folders can be shown
// in its folder. Opening a file path, or a URL with a program of the page's choosing, is not
// offered.
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command_router.h"

namespace vask::opener {

struct SystemOpener {
  std::function<bool(const QUrl&)> openUrl;         // hand a URL to the system
  std::function<bool(const QString&)> revealItem;   // show a file or folder in the file manager
};

// QDesktopServices for URLs; the desktop's file manager (over D-Bus) or the item's folder for
// revealing.
SystemOpener platformOpener();

// `revealRoots`: the folders whose items may be shown (the data and download folders); paths are
// compared after links are resolved, so neither ".." nor a link leads out of them.
std::optional<std::string> registerOpenerCommands(bridge::CommandRouter& router, SystemOpener opener,
                                                  std::vector<QString> revealRoots);

}  // namespace vask::opener
