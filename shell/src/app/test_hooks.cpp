#include "app/test_hooks.h"

#include <QAction>
#include <QFile>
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

std::optional<opener::SystemOpener> testOpenerRecorder() {
  const QString log = qEnvironmentVariable("VASK_TEST_OPENER_LOG");
  if (log.isEmpty()) return std::nullopt;
  auto record = [log](const QString& line) {
    QFile file(log);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) return false;
    file.write((line + QLatin1Char('\n')).toUtf8());
    return true;
  };
  return opener::SystemOpener{
      [record](const QUrl& url) { return record(QStringLiteral("open_url ") + url.toString(QUrl::FullyEncoded)); },
      [record](const QString& path) { return record(QStringLiteral("reveal ") + path); },
  };
}

std::optional<std::string> testApiUrl() {
  const char* url = std::getenv("VASK_TEST_API_URL");
  if (!url || !*url) return std::nullopt;
  return std::string(url);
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
          {"minimize",
           [rt](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
             if (!rt->window) throw std::runtime_error("no window");
             rt->window->showMinimized();
             reply.resolve(nullptr);
           }},
          {"process_id",
           [](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
             reply.resolve(QCoreApplication::applicationPid());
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
