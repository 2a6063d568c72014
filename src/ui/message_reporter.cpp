#include "ui/message_reporter.h"

#include "ui/application.h"

#include <QMessageBox>
#include <QPointer>

namespace velt {

void MessageBoxReporter::report(const QString &text, QWidget *origin)
{
    const QPointer<QWidget> window = origin ? origin->window() : nullptr;
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(kAppTitle), text, QMessageBox::Ok, window);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Some window managers hand the focus to the main window when a box
    // closes, even when the About window asked; Esc would then miss it.
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace velt
