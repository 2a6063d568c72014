#include "ui/message_reporter.h"

#include "ui/application.h"
#include "ui/host.h"

#include <QMessageBox>
#include <QPointer>

// In a browser page. QMessageBox::exec() would wait in an event loop of its
// own, which a page without asyncify cannot run: the same box is shown
// without waiting, and hands the keyboard back when it closes. The callers
// have nothing left to do after a report: the timer that drove a failed
// handler is stopped before it. A screen reader reads a desktop's message
// box by itself; Qt for WebAssembly shows it to none, so the page says it.

namespace velt {

void MessageBoxReporter::report(const QString &text, QWidget *origin)
{
    const QPointer<QWidget> window = origin ? origin->window() : nullptr;
    auto *box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf16(kAppTitle), text, QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [window] {
        if (window && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    });
    box->show();
    host::announce(text);
}

} // namespace velt
