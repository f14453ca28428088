#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

namespace vask::window {

// The web UI's theme colours (web/tailwind.config.js), so native chrome matches the page.
struct ThemeColors {
  QColor canvas{0x09, 0x09, 0x0b};
  QColor ink{0xfa, 0xfa, 0xf9};
  QColor panel{0x11, 0x11, 0x13};
  QColor edge{0x27, 0x27, 0x2a};
  QColor muted{0xa1, 0xa1, 0xaa};
  QColor accent{0xd4, 0xa9, 0x4a};
};

// A dark palette for every native widget: menu bar, menus, dialogs, tooltips.
QPalette darkPalette(const ThemeColors& colors = {});

// Rules for the menu bar and its drop-downs; the platform style would otherwise draw them with
// its own (light) colours whatever the palette says.
QString menuStyleSheet(const ThemeColors& colors = {});

// Applies both to the whole application. Only where native chrome follows Qt's own drawing
// (Linux); the macOS menu bar belongs to the system.
void applyShellTheme(QApplication& app);

}  // namespace vask::window
