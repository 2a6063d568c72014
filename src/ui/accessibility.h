#pragma once

// What screen readers get beyond Qt's own: the roulette's sentence as text
// they can read by word or by character, and notices of what happened away
// from the keyboard's focus. The interfaces are given once, before the first
// window, by installAccessibleInterfaces().

#include <QLabel>
#include <QWidget>

namespace velt {

// The roulette's sentence: a label that offers screen readers its text, not
// only its name.
class SentenceLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// Tells a screen reader what happened away from the keyboard's focus: the
// sentence the roulette stopped on, how many lines a batch holds. Qt 6.4
// has no announcement event (it came in 6.8), and screen readers pass over
// changes to objects without the focus (Orca 43 over a label's name change
// too); what they do read out wherever the focus is, is a notification
// appearing. This is one: a widget of no size, seen by screen readers
// alone.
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
