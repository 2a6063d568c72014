#pragma once

// What screen readers get beyond Qt's own: the roulette's sentence as text
// to read by word or character, and notices of what happened away from the
// focus. installAccessibleInterfaces() gives them, before the first window.

#include <QLabel>

namespace velt {

// A label that offers screen readers its text, not only its name.
class SentenceLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// Tells a screen reader what happened away from the focus. Qt 6.4 has no announcement
// event (6.8 has), and screen readers pass over changes away from the focus (Orca 43 over
// a label's name change too), but read out a notification appearing: a widget of no size.
class SpokenNotice : public QWidget
{
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget *parent);

    // Shows `text` as a new notification.
    void say(const QString &text);
    // Takes the last one away, so that nothing reads it again later.
    void withdraw();

    const QString &text() const { return m_text; }

private:
    QString m_text;
};

void installAccessibleInterfaces();

} // namespace velt
