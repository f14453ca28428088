#pragma once

#include <QColor>

namespace vask::window {

// WCAG relative luminance of an opaque colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor& color);

// WCAG contrast ratio of two colours, 1 (same) to 21 (black on white); order does not matter.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace vask::window
