/*
 * Builds the main window's menu bar from an empty state: an application menu (About, Check for
 * Updates, Quit), an Edit menu whose items drive the web page's own editing actions, and a Window
 * menu. Each item gets an object name from its id. Only Check for Updates is passed on to
 * onMenuEvent; every other item is wired directly to the window, the page or the application. Any
 * item that cannot be created throws, so the menu is either built in full or the call fails.
 */
#include "app/app_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <stdexcept>

#include "config/app_identity.h"

namespace vask::app {

namespace {

// The explicit length means the string_view does not need to end in NUL.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The shortcut is set only when one is given. If the action cannot be created, the error names the
// item's id.
QAction* addItem(QMenu* menu, const QString& label, const char* id, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(label);
  if (!action) throw std::runtime_error(std::string("cannot create the menu item ") + id);
  action->setObjectName(QString::fromLatin1(id));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// Edit items act on whatever has focus inside the page (its text fields, its selection).
void addPageAction(QMenu* menu, QWebEngineView& view, const QString& label, const char* id, QKeySequence::StandardKey key,
                   QWebEnginePage::WebAction webAction) {
  QAction* action = addItem(menu, label, id, QKeySequence(key));
  // The view is the connection's context, so the connection goes away with the view. view.page()
  // is looked up on each trigger, so the action applies to whatever page the view holds at that
  // moment.
  QObject::connect(action, &QAction::triggered, &view, [&view, webAction] { view.page()->triggerAction(webAction); });
}

}  // namespace

void buildApplicationMenu(QMainWindow& window, QWebEngineView& view, std::function<void(const std::string& id)> onMenuEvent) {
  QMenuBar* bar = window.menuBar();
  if (!bar) throw std::runtime_error("the window has no menu bar");
  // Clearing first means a second call rebuilds the bar instead of adding duplicate menus.
  bar->clear();

  QMenu* app = bar->addMenu(text(config::kProductName));
  QAction* about = addItem(app, QStringLiteral("About ") + text(config::kProductName), "about");
  // Menu roles let Qt move these items into the macOS application menu; on other platforms they
  // stay where they were added.
  about->setMenuRole(QAction::AboutRole);
  QObject::connect(about, &QAction::triggered, &window, [&window] {
    QMessageBox::about(&window, QStringLiteral("About ") + text(config::kProductName),
                       text(config::kProductName) + QStringLiteral(" ") + text(config::kVersion));
  });
  QAction* updates = addItem(app, QStringLiteral("Check for Updates..."), kCheckForUpdatesId);
  updates->setMenuRole(QAction::ApplicationSpecificRole);
  // The id is copied into the std::string that onMenuEvent expects each time the item fires.
  QObject::connect(updates, &QAction::triggered, &window, [onMenuEvent] { onMenuEvent(kCheckForUpdatesId); });
  app->addSeparator();
  // Services, Hide, Hide Others and Show All exist only in the macOS menu bar; the macOS build
  // adds them from the platform. Quit is common to both.
  QAction* quit = addItem(app, QStringLiteral("Quit ") + text(config::kProductName), "quit", QKeySequence::Quit);
  quit->setMenuRole(QAction::QuitRole);
  // Queued, so quitting starts after the menu's triggered signal has finished rather than inside
  // it.
  QObject::connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);

  QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
  addPageAction(edit, view, QStringLiteral("Undo"), "undo", QKeySequence::Undo, QWebEnginePage::Undo);
  addPageAction(edit, view, QStringLiteral("Redo"), "redo", QKeySequence::Redo, QWebEnginePage::Redo);
  edit->addSeparator();
  addPageAction(edit, view, QStringLiteral("Cut"), "cut", QKeySequence::Cut, QWebEnginePage::Cut);
  addPageAction(edit, view, QStringLiteral("Copy"), "copy", QKeySequence::Copy, QWebEnginePage::Copy);
  addPageAction(edit, view, QStringLiteral("Paste"), "paste", QKeySequence::Paste, QWebEnginePage::Paste);
  addPageAction(edit, view, QStringLiteral("Select All"), "select_all", QKeySequence::SelectAll, QWebEnginePage::SelectAll);

  QMenu* windowMenu = bar->addMenu(QStringLiteral("Window"));
  QAction* minimize = addItem(windowMenu, QStringLiteral("Minimize"), "minimize", QKeySequence(QStringLiteral("Ctrl+M")));
  QObject::connect(minimize, &QAction::triggered, &window, [&window] { window.showMinimized(); });
  QAction* zoom = addItem(windowMenu, QStringLiteral("Maximize"), "maximize");
  // A toggle: a maximized window goes back to its normal size, and any other window is maximized.
  QObject::connect(zoom, &QAction::triggered, &window, [&window] {
    if (window.isMaximized()) window.showNormal();
    else window.showMaximized();
  });
  windowMenu->addSeparator();
  QAction* close = addItem(windowMenu, QStringLiteral("Close Window"), "close_window", QKeySequence::Close);
  QObject::connect(close, &QAction::triggered, &window, [&window] { window.close(); });
}

}  // namespace vask::app
