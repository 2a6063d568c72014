#pragma once

#include <QLabel>

namespace velt {

// A label that wraps its plain text at the fixed line pitch of about 1.1 em
// the layout was designed for. Japanese fonts such as Noto Sans CJK ask for
// nearly 1.5 em, which would cut the third line of a three-line label.
class FixedPitchLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FixedPitchLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velt
