#pragma once

#include <QString>

class QWidget;

namespace velt {

// Tells the user something over `origin`, the window that has something to
// say, and waits until it is acknowledged; the window gets the focus back.
// Tests and the soak program count messages instead of showing them.
class MessageReporter
{
public:
    virtual ~MessageReporter() = default;
    virtual void report(const QString &text, QWidget *origin) = 0;
};

// A QMessageBox: application-modal, OK only, no icon, plain text (a file
// name or an entry must never be read as markup).
class MessageBoxReporter : public MessageReporter
{
public:
    void report(const QString &text, QWidget *origin) override;
};

} // namespace velt
