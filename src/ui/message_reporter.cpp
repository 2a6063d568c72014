#include "ui/message_reporter.h"

#include "ui/application.h"
#include "ui/host.h"

#include <QMessageBox>
#include <QPointer>

namespace velt {

void MessageBoxReporter::report(const QString &text, QWidget *origin)
{
    const QPointer<QWidget> window = origin ? origin->window() : nullptr;
    auto *box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf16(kAppTitle), text, QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Some window managers hand the focus to the main window when a box
    // closes, even when the About window asked, and a browser page has none
    // to hand it back at all; Esc would then miss the window.
    QObject::connect(box, &QMessageBox::finished, box, [window] {
        if (window && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    });
    host::showMessage(box);
}

} // namespace velt
