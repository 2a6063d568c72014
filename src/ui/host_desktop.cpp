#include "ui/host.h"

#include <QMessageBox>

// A desktop: the system's window manager, screen reader and folders do it all.

namespace velt::host {

void setUp() {}

void announce(const QString &) {}

void handOver(const QString &) {}

void showMessage(QMessageBox *box)
{
    box->exec();
}

} // namespace velt::host
