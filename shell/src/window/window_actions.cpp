/*
 * Helpers that restore, show, raise and focus a top-level widget; bringForward runs all three in
 * that order.
 */
#include "window/window_actions.h"

#include <QWidget>

namespace vask::window {

void unminimize(QWidget& window) {
  // Only the minimized flag is cleared, so a maximized window comes back maximized.
  if (window.isMinimized()) window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

void showWindow(QWidget& window) {
  window.show();
  window.raise();
}

void focusWindow(QWidget& window) {
  window.raise();
  window.activateWindow();
}

void bringForward(QWidget& window) {
  unminimize(window);
  showWindow(window);
  focusWindow(window);
}

}  // namespace vask::window
