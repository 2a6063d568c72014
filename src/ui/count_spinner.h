#pragma once

#include <QScrollBar>

namespace velt {

// A vertical scroll bar with only its arrows, half its height each, that draws the
// style's focus frame while it has the focus (styles draw none for scroll bars).
class CountSpinner : public QScrollBar
{
    Q_OBJECT

public:
    explicit CountSpinner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velt
