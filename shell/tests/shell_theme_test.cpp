// The native chrome's colours: readable text on dark backgrounds for the menu bar and its menus,
// checked on the palette and on real widgets polished with the application's theme.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include "window/color_contrast.h"
#include "window/shell_theme.h"

namespace vask::window {
namespace {

// Contrast is measured with contrastRatio and relativeLuminance, which are first checked against
// known ratios. darkPalette is then checked one text/background role pair at a time through a
// parameterised test. applyShellTheme is applied to the running QApplication, and a real menu bar
// and menu are polished and their drawn roles measured. The last test checks that menuStyleSheet
// names each theme colour and that text on accent and ink on edge reach kReadable. main selects
// the offscreen platform before building the QApplication, which the widget tests need.
constexpr double kReadable = 4.5;  // WCAG AA for body text
constexpr double kDarkBackground = 0.05;  // relative luminance: well below mid grey

TEST(ColorContrast, MatchesKnownRatios) {
  // Swapping the colours gives the same 21, so the ratio does not depend on argument order.
  EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
  // #777777 on white reaches about 4.48, just below kReadable, so this colour would fail the
  // readability checks.
  EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0, 1e-9);
}

struct Pair {
  const char* name;
  QPalette::ColorGroup group;
  QPalette::ColorRole text;
  QPalette::ColorRole background;
  // When false, only the contrast is checked. selected_item is the one pair that is exempt from
  // the darkness limit.
  bool darkBackground;
};

// Makes gtest print the pair's name instead of its raw bytes in failure messages.
void PrintTo(const Pair& pair, std::ostream* os) { *os << pair.name; }

class PaletteContrast : public testing::TestWithParam<Pair> {};

// The background must also be darker than kDarkBackground only when the pair asks for it.
TEST_P(PaletteContrast, TextIsReadable) {
  const Pair pair = GetParam();
  const QPalette palette = darkPalette();
  const QColor text = palette.color(pair.group, pair.text);
  const QColor background = palette.color(pair.group, pair.background);
  EXPECT_GE(contrastRatio(text, background), kReadable) << text.name().toStdString() << " on " << background.name().toStdString();
  if (pair.darkBackground) {
    EXPECT_LT(relativeLuminance(background), kDarkBackground) << background.name().toStdString();
  }
}

// The name generator below uses each pair's name as the test suffix, so names must be unique and
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    DarkPalette, PaletteContrast,
    testing::Values(Pair{"menu_bar", QPalette::Active, QPalette::WindowText, QPalette::Window, true},
                    Pair{"menu_bar_inactive", QPalette::Inactive, QPalette::WindowText, QPalette::Window, true},
                    Pair{"menu", QPalette::Active, QPalette::ButtonText, QPalette::Button, true},
                    Pair{"fields", QPalette::Active, QPalette::Text, QPalette::Base, true},
                    Pair{"tooltips", QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase, true},
                    Pair{"selected_item", QPalette::Active, QPalette::HighlightedText, QPalette::Highlight, false},
                    Pair{"disabled_item", QPalette::Disabled, QPalette::WindowText, QPalette::Window, true},
                    Pair{"disabled_text", QPalette::Disabled, QPalette::Text, QPalette::Base, true}),
    [](const testing::TestParamInfo<Pair>& info) { return std::string(info.param.name); });

// What a polished widget really draws with once the application's style sheet has been applied:
// the platform style would otherwise keep its own (light) menu colours.
struct Drawn {
  QColor text;
  QColor background;
};

// ensurePolished applies the application's style sheet first; the palette read before polishing
// would be the unstyled one.
Drawn drawnColors(QWidget& widget) {
  widget.ensurePolished();
  const QPalette palette = widget.palette();
  return {palette.color(widget.foregroundRole()), palette.color(widget.backgroundRole())};
}

TEST(ShellTheme, MenuBarAndMenusAreDarkAndReadable) {
  // Depends on main having built a QApplication; without one the cast gives null and the test
  // stops.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  // Changes application-wide styling, so it must run before the widgets are created and polished.
  applyShellTheme(*app);

  QMainWindow window;
  QMenuBar* bar = window.menuBar();
  QMenu* menu = bar->addMenu(QStringLiteral("Vask Terminal"));
  menu->addAction(QStringLiteral("Check for Updates..."));
  QAction* disabled = menu->addAction(QStringLiteral("Nothing to undo"));
  disabled->setEnabled(false);

  for (QWidget* widget : {static_cast<QWidget*>(bar), static_cast<QWidget*>(menu)}) {
    const Drawn drawn = drawnColors(*widget);
    // Adds the widget's class name to any failure in this iteration.
    SCOPED_TRACE(widget->metaObject()->className());
    EXPECT_LT(relativeLuminance(drawn.background), kDarkBackground) << drawn.background.name().toStdString();
    EXPECT_GE(contrastRatio(drawn.text, drawn.background), kReadable)
        << drawn.text.name().toStdString() << " on " << drawn.background.name().toStdString();
  }
}

TEST(ShellTheme, StyleSheetUsesTheThemeColours) {
  // Uses the default-constructed colours, which are the ones menuStyleSheet is asked to render.
  const ThemeColors colors;
  const QString sheet = menuStyleSheet(colors);
  for (const QColor& color : {colors.canvas, colors.ink, colors.panel, colors.accent}) {
    // QColor::name() gives lowercase "#rrggbb", so the sheet must contain that exact spelling.
    EXPECT_TRUE(sheet.contains(color.name())) << color.name().toStdString();
  }
  // A selected menu item is text on the accent colour.
  EXPECT_GE(contrastRatio(colors.canvas, colors.accent), kReadable);
  // Ink on edge must reach the same readable ratio.
  EXPECT_GE(contrastRatio(colors.ink, colors.edge), kReadable);
}

}  // namespace
}  // namespace vask::window

int main(int argc, char** argv) {
  // Must be set before the QApplication is constructed, because that is when the platform is
  // chosen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Runs after QApplication, which removes the arguments Qt handles and updates argc, so gtest
  // sees only what is left.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
