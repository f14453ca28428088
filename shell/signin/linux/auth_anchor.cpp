/*
 * Chooses the window a sign-in sheet attaches to from Qt's top-level widgets. isApplicationWindow
 * accepts only the Window, Dialog and Sheet types, so popups and tooltips never act as anchors.
 * choose tries the active window, then the window named "main", then the first window on screen.
 */
#include "signin/linux/auth_anchor.h"

#include <QApplication>
#include <QWidget>

namespace vask::signin {

namespace {

bool isApplicationWindow(const QWidget* widget) {
  if (!widget || !widget->isWindow()) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

bool onScreen(const QWidget* widget) { return isApplicationWindow(widget) && widget->isVisible() && !widget->isMinimized(); }

QWidget* choose() {
  if (QWidget* active = QApplication::activeWindow(); onScreen(active)) return active;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* widget : windows) {
    if (widget->objectName() == QLatin1String("main") && onScreen(widget)) return widget;
  }
  for (QWidget* widget : windows) {
    if (onScreen(widget)) return widget;
  }
  return nullptr;
}

}  // namespace

QWidget* findAuthAnchor() {
  QWidget* anchor = choose();
  if (anchor) {
    // The window is raised before it is activated, so it is at the front when it takes focus.
    anchor->raise();
    anchor->activateWindow();
  }
  return anchor;
}

int applicationWindowCount() {
  int count = 0;
  // Hidden and minimised windows are counted too, unlike in choose.
  for (QWidget* widget : QApplication::topLevelWidgets()) count += isApplicationWindow(widget) ? 1 : 0;
  return count;
}

}  // namespace vask::signin
