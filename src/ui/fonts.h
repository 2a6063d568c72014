#pragma once

// The fonts the windows were designed with, each with the faces that stand in for it.

#include <QFont>

namespace velt::fonts {

// "ＭＳ Ｐゴシック" at `points`: the main window's button and sentence.
QFont gothic(qreal points);

// The About window's font: Japanese, half-width katakana too, at its designed size.
QFont aboutWindow();

// Arial at 14.25 points: the About window's title.
QFont title();

} // namespace velt::fonts
