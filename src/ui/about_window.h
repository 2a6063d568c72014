#pragma once

// The About window. The main window asks the program-wide AboutInstance, which loads a
// fresh AboutWindow or brings the open one forward. "OK", Enter and Esc unload (destroy) it.
// It outlives a closed main window and keeps the program running until closed itself.
// "ｼｽﾃﾑ情報(&S)..." starts the system-information program; any failure ends in one message.

#include <QDialog>
#include <QPointer>

class QLabel;

namespace velt {

class MessageReporter;
class SystemInformation;

class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    // A top-level window owned by no other; it deletes itself when closed.
    AboutWindow(SystemInformation &system, MessageReporter &reporter);

    // Starts the program, or says it is unavailable; the window stays open.
    void startSystemInformation();

private:
    void buildControls();
    void load();

    SystemInformation &m_system;
    MessageReporter &m_reporter;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
};

// The program-wide reference to the About window: a second show() never opens
// a second window nor reruns the load step.
class AboutInstance : public QObject
{
    Q_OBJECT

public:
    AboutInstance(SystemInformation &system, MessageReporter &reporter);
    ~AboutInstance() override;

    // Shows the window over `owner`, the window that asked, as its tool window.
    void show(QWidget *owner = nullptr);

    // The loaded window, or nullptr while unloaded.
    AboutWindow *window() const;

    // The platform's services and real message boxes; made on first use.
    static AboutInstance &program();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SystemInformation &m_system;
    MessageReporter &m_reporter;
    QPointer<AboutWindow> m_window;
};

} // namespace velt
