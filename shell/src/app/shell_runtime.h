#pragma once
// What a platform service or command family gets to work with while the shell starts.
#include <QString>

#include "bridge/command_router.h"

namespace vask::bridge {
class BridgeObject;
}

namespace vask::app {

class MainWindow;

struct ShellRuntime {
  bridge::CommandRouter& router;
  bridge::BridgeObject& bridge;
  MainWindow* window = nullptr;  // set once the window exists
  QString dataDir;               // the application's data folder
};

}  // namespace vask::app
