/*
 * Builds the native widget look from the web UI's colours: darkPalette maps them onto palette
 * roles, menuStyleSheet onto menu bar and menu rules, and applyShellTheme installs both, with the
 * Fusion style, on the whole application outside macOS.
 */
#include "window/shell_theme.h"

#include <QApplication>
#include <QStyleFactory>

namespace vask::window {

QPalette darkPalette(const ThemeColors& c) {
  QPalette p;
  // Active and Inactive get the same colours, so a window losing focus keeps its look.
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, c.canvas);
    p.setColor(group, QPalette::WindowText, c.ink);
    p.setColor(group, QPalette::Base, c.panel);
    p.setColor(group, QPalette::AlternateBase, c.canvas);
    p.setColor(group, QPalette::Text, c.ink);
    p.setColor(group, QPalette::Button, c.panel);
    p.setColor(group, QPalette::ButtonText, c.ink);
    p.setColor(group, QPalette::BrightText, c.ink);
    p.setColor(group, QPalette::ToolTipBase, c.panel);
    p.setColor(group, QPalette::ToolTipText, c.ink);
    p.setColor(group, QPalette::PlaceholderText, c.muted);
    p.setColor(group, QPalette::Highlight, c.accent);
    // Selected text is drawn in the canvas colour on the accent, as the menu style sheet does.
    p.setColor(group, QPalette::HighlightedText, c.canvas);
    p.setColor(group, QPalette::Link, c.accent);
    p.setColor(group, QPalette::LinkVisited, c.accent);
    // The bevels Fusion draws around buttons and frames.
    p.setColor(group, QPalette::Light, c.edge);
    p.setColor(group, QPalette::Midlight, c.edge);
    p.setColor(group, QPalette::Mid, c.edge);
    // Dark takes the canvas and Shadow plain black, so sunken edges stay darker than the panels.
    p.setColor(group, QPalette::Dark, c.canvas);
    p.setColor(group, QPalette::Shadow, Qt::black);
  }
  // Disabled items stay readable, just quieter.
  p.setColor(QPalette::Disabled, QPalette::Window, c.canvas);
  p.setColor(QPalette::Disabled, QPalette::Base, c.panel);
  p.setColor(QPalette::Disabled, QPalette::Button, c.panel);
  p.setColor(QPalette::Disabled, QPalette::WindowText, c.muted);
  p.setColor(QPalette::Disabled, QPalette::Text, c.muted);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, c.muted);
  p.setColor(QPalette::Disabled, QPalette::Highlight, c.edge);
  p.setColor(QPalette::Disabled, QPalette::HighlightedText, c.muted);
  return p;
}

QString menuStyleSheet(const ThemeColors& c) {
  const auto hex = [](const QColor& color) { return color.name(QColor::HexRgb); };
  // Placeholders map as %1 canvas, %2 ink, %3 panel, %4 edge, %5 accent and %6 muted, matching the
  // arg order below.
  return QStringLiteral(
             "QMenuBar { background-color: %1; color: %2; border-bottom: 1px solid %4; }"
             "QMenuBar::item { background: transparent; padding: 4px 10px; }"
             "QMenuBar::item:selected, QMenuBar::item:pressed { background-color: %4; color: %2; }"
             "QMenu { background-color: %3; color: %2; border: 1px solid %4; padding: 4px 0; }"
             "QMenu::item { padding: 5px 24px 5px 16px; }"
             "QMenu::item:selected { background-color: %5; color: %1; }"
             "QMenu::item:disabled { color: %6; }"
             "QMenu::separator { height: 1px; background: %4; margin: 4px 8px; }")
      .arg(hex(c.canvas), hex(c.ink), hex(c.panel), hex(c.edge), hex(c.accent), hex(c.muted));
}

void applyShellTheme(QApplication& app) {
#ifndef Q_OS_MACOS
  // Fusion draws with the palette everywhere; platform themes (GTK) ignore parts of it.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  app.setPalette(darkPalette());
  app.setStyleSheet(menuStyleSheet());
#else
  (void)app;
#endif
}

}  // namespace vask::window
