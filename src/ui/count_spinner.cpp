#include "ui/count_spinner.h"

#include <QProxyStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace velt {
namespace {

// Styles give a scroll bar's arrows whole pixels and the rest to the groove: at an odd
// height (17 pixels) and a fractional scale, that sliver is drawn as a bar, and clicking it
// pages. Painting and hit-testing both ask the style for these rectangles, so they agree.
class ArrowsOnlyStyle : public QProxyStyle
{
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_ScrollBar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect whole = option->rect;
        const int upper = whole.height() / 2;
        switch (part) {
        case SC_ScrollBarSubLine:
            return whole.adjusted(0, 0, 0, upper - whole.height());
        case SC_ScrollBarAddLine:
            return whole.adjusted(0, upper, 0, 0);
        default:
            return {};
        }
    }
};

} // namespace

CountSpinner::CountSpinner(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    auto *style = new ArrowsOnlyStyle;
    style->setParent(this);
    setStyle(style);
}

void CountSpinner::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Button);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

} // namespace velt
