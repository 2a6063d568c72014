#pragma once

#include <QString>

class QWidget;

namespace velt {

// Tells the user something and waits until it is acknowledged: an
// application-modal box with an OK button only, titled with the application
// title, over `origin`, the window that has something to say, which gets
// the focus back afterwards. Event handlers report through this so tests
// and the soak program can count messages instead of showing them.
class MessageReporter
{
public:
    virtual ~MessageReporter() = default;
    virtual void report(const QString &text, QWidget *origin) = 0;
};

// The real one: a QMessageBox, application-modal, OK only, no icon, plain
// text (a file name or an entry must never be read as markup), centred over
// the window that reports.
class MessageBoxReporter : public MessageReporter
{
public:
    void report(const QString &text, QWidget *origin) override;
};

} // namespace velt
