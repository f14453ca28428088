#include "app/test_hooks.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QWebEngineView>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/main_window.h"

namespace vask::app {

void prepareTestEnvironment() {
  const char* port = std::getenv("VASK_TEST_DEVTOOLS_PORT");
  if (!port || !*port) return;
  for (const char* c = port; *c; ++c) {
    if (*c < '0' || *c > '9') return;
  }
  const std::string value = std::string("127.0.0.1:") + port;
  setenv("QTWEBENGINE_REMOTE_DEBUGGING", value.c_str(), 1);
}

bool testSetupFailureRequested() {
  const char* fail = std::getenv("VASK_TEST_FAIL_SETUP");
  return fail && std::string(fail) == "1";
}

void registerTestCommands(ShellRuntime& runtime) {
  ShellRuntime* rt = &runtime;
  auto error = runtime.router.registerFamily(
      "__test",
      {
          {"trigger_menu",
           [rt](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             const std::string id = args.value("id", "");
             QAction* action = rt->window ? rt->window->findChild<QAction*>(QString::fromStdString(id)) : nullptr;
             if (!action) {
               reply.reject("no menu item " + id);
               return;
             }
             reply.resolve(nullptr);
             QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
           }},
          {"resize",
           [rt](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             if (!rt->window) throw std::runtime_error("no window");
             rt->window->resize(args.value("width", 0), args.value("height", 0));
             reply.resolve(nullptr);
           }},
          {"window_size",
           [rt](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
             if (!rt->window) throw std::runtime_error("no window");
             reply.resolve({{"width", rt->window->width()},
                            {"height", rt->window->height()},
                            {"minWidth", rt->window->minimumWidth()},
                            {"minHeight", rt->window->minimumHeight()},
                            {"title", rt->window->windowTitle().toStdString()}});
           }},
      });
  if (error) throw std::runtime_error(*error);
}

}  // namespace vask::app
