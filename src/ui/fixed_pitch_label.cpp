/*
 * Paints the label's plain text itself, wrapping at word boundaries or anywhere and stepping each
 * line down by a fixed pitch instead of the font's own line height; the constructor's plain text,
 * word wrap and top-left alignment remain QLabel's settings.
 */
#include "ui/fixed_pitch_label.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace velt {

FixedPitchLabel::FixedPitchLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FixedPitchLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    const qreal em = QFontInfo(font()).pixelSize();
    // At a 12-pixel em: pitch round(13.2) = 13, baseline round(0.5 + 10.56) = 11.
    const qreal pitch = std::round(em * 1.1);
    // Japanese glyphs stand about 0.88 em above the baseline, 0.12 em below; centre that box.
    const qreal baseline = std::round((pitch - em) / 2 + em * 0.88);
    QTextLayout layout(text(), font(), this);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        // A line's position is its top, so subtracting its ascent puts its baseline at top +
        // baseline.
        line.setPosition(QPointF(0, top + baseline - line.ascent()));
        top += pitch;
    }
    layout.endLayout();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setClipRect(area);
    layout.draw(&painter, area.topLeft());
}

} // namespace velt
