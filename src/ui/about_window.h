#pragma once

// The About window and its system-information button.
//
// The main window asks the one program-wide AboutInstance, which loads a
// fresh AboutWindow (its controls are built and the load step fills in
// caption, version and title) or, when one is open already, brings that one
// forward. "OK", Enter and Esc unload the window: it is destroyed, and the
// next request loads it again. The window belongs to no other window, so it
// outlives a closed main window and keeps the program running until it is
// closed itself.
//
// The button "ｼｽﾃﾑ情報(&S)..." starts the system's system-information program
// through SystemInformation; every way of failing, an error inside
// included, ends in one message through the MessageReporter.

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace velt {

class MessageReporter;
class SystemInformation;

class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    // Loads the window: builds its controls and runs the load step. It is a
    // top-level window owned by no other, and it deletes itself when closed.
    AboutWindow(SystemInformation &system, MessageReporter &reporter);

    // The system-information button: starts the program, or says it is
    // unavailable. The window stays open whatever happens.
    void startSystemInformation();

private:
    void buildControls();
    void load();

    SystemInformation &m_system;
    MessageReporter &m_reporter;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QPushButton *m_okButton = nullptr;
};

// The program-wide reference to the About window. It outlives every loading
// of the window: show() loads a window when none is open and otherwise only
// brings the open one forward, so a second request never opens a second
// window nor reruns the load step.
class AboutInstance : public QObject
{
    Q_OBJECT

public:
    AboutInstance(SystemInformation &system, MessageReporter &reporter);
    ~AboutInstance() override;

    // Shows the window beside `owner`, the window that asked: it stays over
    // that one and, like any tool window, has no task-bar button of its own.
    void show(QWidget *owner = nullptr);

    // The loaded window, or nullptr while unloaded.
    AboutWindow *window() const;

    // The instance of the program: the platform's services, real message
    // boxes. Created on first use, kept for the run.
    static AboutInstance &program();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SystemInformation &m_system;
    MessageReporter &m_reporter;
    QPointer<AboutWindow> m_window;
};

} // namespace velt
