#pragma once
// Which window a sign-in sheet attaches to.
class QWidget;

namespace vask::signin {

// The active window; else the window "main" when it is on screen; else the first top-level
// window on screen. The one chosen is raised and activated so the sheet shows in front.
// Null when no window is on screen (hidden or minimised windows do not count). Main thread only.
QWidget* findAuthAnchor();

// The application's own windows (menus, tooltips and popups aside), shown or not.
int applicationWindowCount();

}  // namespace vask::signin
