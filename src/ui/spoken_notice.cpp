/*
 * Keeps a hidden, zero-size widget that never takes focus or clicks; say() re-shows it with new
 * text and announces it, withdraw() clears both.
 */
#include "ui/spoken_notice.h"

#include "ui/host.h"

namespace velt {

SpokenNotice::SpokenNotice(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void SpokenNotice::say(const QString &text)
{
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

} // namespace velt
