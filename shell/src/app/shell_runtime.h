#pragma once
// What a platform service or command family gets to work with while the shell starts.
#include <QString>
#include <QStringList>

#include "bridge/command_router.h"
#include "bridge/resource_table.h"
#include "security/api_origin.h"

namespace vask::bridge {
class BridgeObject;
}

namespace vask::app {

class MainWindow;

struct ShellRuntime {
  bridge::CommandRouter& router;
  bridge::BridgeObject& bridge;
  MainWindow* window = nullptr;     // set once the window exists
  QString dataDir;                  // the application's data folder
  security::ApiOrigin api;          // the API server, from the build configuration
  bridge::ResourceTable resources;  // handles the page holds: open stores, requests, bodies
  QStringList arguments;            // this launch's arguments, without the program
  bool relaunchRequested = false;   // the process service asked for a restart after the loop ends
};

}  // namespace vask::app
