/*
 * Backs the test-only settings read from environment variables and the "__test" command family,
 * through which an end-to-end suite drives and inspects the shell from the page. The environment
 * helpers return nothing, or leave settings alone, when their variable is unset or empty. The
 * command handlers read the window through a pointer to the runtime at call time, so they see the
 * window once it has been set. A handler that cannot act throws std::runtime_error instead of
 * replying.
 */
#include "app/test_hooks.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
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
  // Overwrites any value already in the environment, so the loopback address set here replaces
  // whatever was there.
  setenv("QTWEBENGINE_REMOTE_DEBUGGING", value.c_str(), 1);
}

bool testSetupFailureRequested() {
  const char* fail = std::getenv("VASK_TEST_FAIL_SETUP");
  // Only the exact string "1" counts; "true" or "yes" leave setup alone.
  return fail && std::string(fail) == "1";
}

std::optional<opener::SystemOpener> testOpenerRecorder() {
  const QString log = qEnvironmentVariable("VASK_TEST_OPENER_LOG");
  if (log.isEmpty()) return std::nullopt;
  // Each call opens the log afresh in append mode and closes it when file goes out of scope, so
  // lines from many calls accumulate. A failed open makes the callback return false.
  auto record = [log](const QString& line) {
    QFile file(log);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) return false;
    file.write((line + QLatin1Char('\n')).toUtf8());
    return true;
  };
  // URLs are recorded fully percent-encoded and paths as given. Both callbacks hold their own copy
  // of record, and with it of the log path, so they stay usable after this function returns.
  return opener::SystemOpener{
      [record](const QUrl& url) { return record(QStringLiteral("open_url ") + url.toString(QUrl::FullyEncoded)); },
      [record](const QString& path) { return record(QStringLiteral("reveal ") + path); },
  };
}

std::optional<std::string> testApiUrl() {
  const char* url = std::getenv("VASK_TEST_API_URL");
  // An empty value counts as unset.
  if (!url || !*url) return std::nullopt;
  return std::string(url);
}

namespace {

// The web sign-in sheet, when one is open (found by its object name, so this file needs none of
// the sign-in code).
QDialog* openAuthSheet() {
  // Only a visible top-level widget with this object name counts, so a hidden sheet gives null. A
  // matching widget that is not a QDialog also gives null through the cast.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("web-auth-sheet") && widget->isVisible()) return qobject_cast<QDialog*>(widget);
  }
  return nullptr;
}

nlohmann::json authSheetInfo() {
  QDialog* sheet = openAuthSheet();
  if (!sheet) return {{"open", false}};
  // The offset is measured from the parent's frame centre. With no parent the anchor centre is
  // (0,0), and the offset is then just the sheet's own centre.
  const QWidget* anchor = sheet->parentWidget();
  // A missing child widget gives an empty string, and hostReadOnly false, instead of failing the
  // command.
  const auto* host = sheet->findChild<QLineEdit*>(QStringLiteral("web-auth-host"));
  const auto* security = sheet->findChild<QLabel*>(QStringLiteral("web-auth-security"));
  const QPoint sheetCentre = sheet->frameGeometry().center();
  const QPoint anchorCentre = anchor ? anchor->frameGeometry().center() : QPoint();
  return {{"open", true},
          {"title", sheet->windowTitle().toStdString()},
          {"width", sheet->width()},
          {"height", sheet->height()},
          {"windowModal", sheet->windowModality() == Qt::WindowModal},
          {"anchor", anchor ? anchor->objectName().toStdString() : std::string()},
          {"offsetFromAnchorCentre", {sheetCentre.x() - anchorCentre.x(), sheetCentre.y() - anchorCentre.y()}},
          {"host", host ? host->text().toStdString() : std::string()},
          {"hostReadOnly", host && host->isReadOnly()},
          {"security", security ? security->text().toStdString() : std::string()}};
}

}  // namespace

void registerTestCommands(ShellRuntime& runtime) {
  // The handlers capture this pointer, so runtime must outlive the family. Because rt->window is
  // read when a command runs, a window set after registration is seen.
  ShellRuntime* rt = &runtime;
  auto error = runtime.router.registerFamily(
      "__test",
      {
          {"trigger_menu",
           [rt](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             const std::string id = args.value("id", "");
             // The id is matched against the QAction's object name. A missing id defaults to "",
             // finds no action and is rejected.
             QAction* action = rt->window ? rt->window->findChild<QAction*>(QString::fromStdString(id)) : nullptr;
             if (!action) {
               reply.reject("no menu item " + id);
               return;
             }
             // The reply is resolved first and the trigger is queued, so the page gets its answer
             // before whatever the menu action starts.
             reply.resolve(nullptr);
             QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
           }},
          {"resize",
           [rt](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             if (!rt->window) throw std::runtime_error("no window");
             // Missing sizes default to 0, which Qt raises to the window's minimum size.
             rt->window->resize(args.value("width", 0), args.value("height", 0));
             reply.resolve(nullptr);
           }},
          {"minimize",
           [rt](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
             if (!rt->window) throw std::runtime_error("no window");
             rt->window->showMinimized();
             reply.resolve(nullptr);
           }},
          {"hide_windows",
           [](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
             int hidden = 0;
             // Hides every visible top-level window, dialogs included, and replies with the count:
             // the main window plus an open sign-in sheet gives 2.
             for (QWidget* widget : QApplication::topLevelWidgets()) {
               if (widget->isWindow() && widget->isVisible()) {
                 widget->hide();
                 ++hidden;
               }
             }
             reply.resolve(hidden);
           }},
          {"auth_sheet",
           [](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) { reply.resolve(authSheetInfo()); }},
          {"close_auth_sheet",
           [](const nlohmann::json&, const bridge::CommandContext&, bridge::CommandReply reply) {
             QDialog* sheet = openAuthSheet();
             reply.resolve(sheet != nullptr);
             // Closed the way the window manager closes it, after this call has been answered.
             if (sheet) QMetaObject::invokeMethod(sheet, &QWidget::close, Qt::QueuedConnection);
           }},
          {"grab_screen",
           [](const nlohmann::json& args, const bridge::CommandContext&, bridge::CommandReply reply) {
             // The whole (virtual) screen, native windows included, for looking at what the page
             // cannot capture: dialogs, their frames and strips.
             QScreen* screen = QGuiApplication::primaryScreen();
             const QString path = QString::fromStdString(args.value("path", ""));
             if (!screen || path.isEmpty()) throw std::runtime_error("no screen or no path");
             // Window id 0 grabs the whole screen. The reply is whether the PNG could be written
             // to path.
             reply.resolve(screen->grabWindow(0).save(path, "PNG"));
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
  // A registration error becomes an exception for the caller.
  if (error) throw std::runtime_error(*error);
}

}  // namespace vask::app
