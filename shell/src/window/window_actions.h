#pragma once
// The window requests several services share: bring "main" forward (unminimize, show, focus).
class QWidget;

namespace vask::window {

void unminimize(QWidget& window);
void showWindow(QWidget& window);
void focusWindow(QWidget& window);

// Unminimize, show and focus, in that order; what the platform refuses is ignored.
void bringForward(QWidget& window);

}  // namespace vask::window
