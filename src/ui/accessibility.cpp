/*
 * Gives screen readers two accessible objects through a factory that installAccessibleInterfaces()
 * registers with Qt. The sentence label appears as static text with a text interface that reads
 * its text and reads or sets its selection. The spoken notice appears as a notification whose name
 * is its current text. say() and withdraw() update that text, toggle the widget's visibility and
 * pass the same text to host::announce.
 */
#include "ui/accessibility.h"

#include "ui/host.h"

#include <QAccessibleWidget>

namespace velt {
namespace {

// The sentence: the label's own read-only plain text, with its selection.
class AccessibleSentence : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleSentence(SentenceLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the text interface is answered here; every other kind goes to the widget's own
        // handling.
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // The label holds at most one selection, at index 0, so any other index gives 0 and 0; a
        // selection starting at 3 holding "abc" gives 3 and 6.
        if (index == 0 && label()->hasSelectedText()) {
            *start = label()->selectionStart();
            *end = *start + int(label()->selectedText().size());
        }
    }
    int selectionCount() const override { return label()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { label()->setSelection(0, 0); }
    // Turns an end offset into a length: start 2 and end 5 select three characters from 2.
    void setSelection(int, int start, int end) override { label()->setSelection(start, end - start); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return label()->text().mid(start, end - start); }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One plain run: no attributes anywhere, over the whole text (a run of
    // no length makes Orca read a line a character at a time).
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

// The notice: a notification named by what it says.
class AccessibleNotice : public QAccessibleWidget
{
public:
    explicit AccessibleNotice(SpokenNotice *notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<SpokenNotice *>(widget())->text() : QString();
    }
};

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    // The names include the namespace; any other class gets nullptr, so Qt's own interface serves
    // it.
    if (className == QLatin1String("velt::SentenceLabel"))
        return new AccessibleSentence(static_cast<SentenceLabel *>(object));
    if (className == QLatin1String("velt::SpokenNotice"))
        return new AccessibleNotice(static_cast<SpokenNotice *>(object));
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget *parent)
    : QWidget(parent)
{
    // It takes no space, focus or clicks, so only its accessible object matters.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void SpokenNotice::say(const QString &text)
{
    // Hiding first makes each call a new appearance, even while a notice is already shown.
    hide();
    m_text = text;
    show(); // what screen readers hear
    host::announce(text);
}

void SpokenNotice::withdraw()
{
    hide();
    m_text.clear();
    host::announce({});
}

void installAccessibleInterfaces()
{
    QAccessible::installFactory(interfaceFor);
}

} // namespace velt
