/*
 * Drives the About window through an AboutInstance built afresh for every case on top of a
 * FakeSystemInformation and a CountingReporter, and checks its texts, layout, fonts, focus, keys
 * and lifetime. Controls are looked up by the object names in velt::names, so each check depends
 * on the window giving its children those names. open() shows the window and waits until it is
 * active, because the focus and key checks need it to hold the keyboard. cleanup() drops the
 * instance and waits until no About window is visible, so no window from one case is still on
 * screen in the next. A failed launch shows up as a string in the reporter, except in the one case
 * that uses a real MessageBoxReporter.
 */
#include "ui/about_window.h"
#include "ui/application.h"
#include "ui/message_reporter.h"
#include "support/message_box_closer.h"
#include "version.h"

#include "fake_system_information.h"
#include "support/counting_reporter.h"
#include "ui/object_names.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QWindow>

#include <memory>

namespace names = velt::names;

using velt::AboutInstance;
using velt::AboutWindow;
using velt::test::FakeSystemInformation;
using velt::test::CountingReporter;

namespace {

// The one message every failed launch must produce, whatever went wrong. The cases compare the
// reporter's list against copies of it.
const QString unavailable = QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

// Looks a child up by object name. When there is none it warns with the name and returns null, so
// the failure in the log says which control was absent.
template<typename T = QWidget>
T *control(QWidget *window, const char *name)
{
    // findChild searches recursively, so a control nested inside a layout container is still
    // found.
    T *widget = window->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

// Reads the "text" property, which QLabel and QPushButton both have, so one helper serves labels
// and buttons alike.
QString textOf(QWidget *window, const char *name)
{
    QWidget *widget = control(window, name);
    // With no such control it returns "<missing>" instead of an empty string. A QCOMPARE then
    // fails with a visible word instead of passing against an expected empty text.
    return widget ? widget->property("text").toString() : QStringLiteral("<missing>");
}

// Counts visible top-level widgets carrying the About window's object name. A hidden or closed
// window that still exists is not counted.
int visibleAboutWindows()
{
    int count = 0;
    // The comparison yields a bool that adds as 0 or 1. Two visible About windows would give 2.
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->objectName() == QLatin1StringView(names::kAboutWindow) && widget->isVisible();
    return count;
}

} // namespace

class AboutWindowTest : public QObject
{
    Q_OBJECT

    FakeSystemInformation m_system;
    // Keeps every message the window reports, in order, so a case can check both how many there
    // were and what they said.
    CountingReporter m_reporter;
    // Held by pointer so init() can build a new instance and cleanup() can destroy it, unloading
    // any window it still owns.
    std::unique_ptr<AboutInstance> m_about;

    // Shows the window and waits until it has the keyboard.
    AboutWindow *open()
    {
        // Calls show() with no owner window. A second call while the window is open reuses that
        // window, as secondRequestWhileOpenOpensNothingNew shows.
        m_about->show();
        AboutWindow *window = m_about->window();
        // A window that never becomes active only logs a warning. The window is still returned,
        // and a focus check that depends on it fails later with its own message.
        if (window && !QTest::qWaitForWindowActive(window))
            qWarning("the About window did not become active");
        return window;
    }

private slots:
    // Runs once, before any case, so every window shares the same application setup.
    void initTestCase() { velt::setUpApplication(); }

    // Resets all shared state before each case. The fake goes back to its defaults: nothing to
    // locate, nothing startable, no error. Unless a case sets it up, every launch therefore ends
    // in the unavailable message.
    void init()
    {
        m_system = FakeSystemInformation();
        // Cleared, not rebuilt, because the reporter is a plain member that outlives the cases.
        m_reporter.messages.clear();
        m_about = std::make_unique<AboutInstance>(m_system, m_reporter);
    }

    // Runs after each case, even after a failed check.
    void cleanup()
    {
        // Destroying the instance comes first, so any window it owns is taken down before the
        // count below.
        m_about.reset();
        // QTRY_COMPARE keeps the event loop running while it polls, so a window whose close or
        // deletion comes through queued events has time to disappear.
        QTRY_COMPARE(visibleAboutWindows(), 0);
    }

    // The title and the version text are set when the window loads. The version label joins a
    // fixed prefix to velt::version::kText.
    void loadStepFillsCaptionVersionAndTitle()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("VELT for Windowsのﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(textOf(window, names::kVersionLabel), QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QLatin1StringView(velt::version::kText));
        QCOMPARE(textOf(window, names::kTitleLabel), QStringLiteral("VELT for Windows"));
    }

    // One row per control whose text is fixed. The row name is the object name, stored as a
    // QByteArray so it can be passed on as a const char*.
    void fixedTexts_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("description")
            << QByteArray(names::kDescriptionLabel)
            << QStringLiteral("単なる”文字遊び”の一種です（もぬ）。まぁジョークソフトの一種ってトコでしょうか？");
        QTest::newRow("disclaimer") << QByteArray(names::kDisclaimerLabel)
                                    << QStringLiteral("警告: このソフトの使用が元でのシステムの破損、故障、"
                                                      "友人と縁が切れても一切の責任はとりませんので悪しからず。");
        QTest::newRow("OK") << QByteArray(names::kOkButton) << QStringLiteral("OK");
        // The & before S marks Alt+S as the button's access key, which altSStartsTheLauncher
        // relies on.
        QTest::newRow("system information") << QByteArray(names::kSystemInformationButton) << QStringLiteral("ｼｽﾃﾑ情報(&S)...");
    }

    // One window per row, opened fresh by init() and open().
    void fixedTexts()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        AboutWindow *window = open();
        QVERIFY(window);
        QCOMPARE(textOf(window, name.constData()), text);
    }

    // One row per visible control, including both separator lines.
    void controlsLieInsideTheClientArea_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {names::kIconPicture, names::kTitleLabel, names::kVersionLabel, names::kDescriptionLabel, names::kDisclaimerLabel, names::kOkButton,
                                 names::kSystemInformationButton, names::kSeparatorWhite, names::kSeparatorGrey})
            QTest::newRow(name) << QByteArray(name);
    }

    // geometry() is in the parent's coordinates, and rect() starts at 0,0. Containment therefore
    // means the control lies wholly inside the client area.
    void controlsLieInsideTheClientArea()
    {
        QFETCH(QByteArray, name);
        AboutWindow *window = open();
        QVERIFY(window);
        QWidget *widget = control(window, name.constData());
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        QVERIFY2(window->rect().contains(widget->geometry()), name.constData());
    }

    // 382 by 170 is the client area, not the outer frame. Equal minimum and maximum sizes mean the
    // user cannot resize the window.
    void clientAreaIsFixedWithoutMinimizeAndMaximize()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(382, 170));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // A tool window has no task-bar button of its own.
        QCOMPARE(window->windowType(), Qt::Tool);
    }

    // The white and grey separator lines must each lie strictly below the description and above
    // the disclaimer.
    void separatorLiesBetweenDescriptionAndDisclaimer()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        const QRect description = control(window, names::kDescriptionLabel)->geometry();
        const QRect disclaimer = control(window, names::kDisclaimerLabel)->geometry();
        for (const char *name : {names::kSeparatorWhite, names::kSeparatorGrey}) {
            const QRect line = control(window, name)->geometry();
            QVERIFY2(line.top() > description.bottom() && line.bottom() < disclaimer.top(), name);
            // Integer arithmetic: with the window's 382 pixels, 382 * 9 / 10 is 343, so each line
            // must be at least 344 pixels wide.
            QVERIFY2(line.width() > window->width() * 9 / 10, name);
        }
    }

    // The icon label must show exactly the 32 by 32 resource image, and the window icon must be
    // set.
    void picturesComeFromTheResources()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        const QImage expected(QStringLiteral(":/icons/about-32.png"));
        // Checked first so that a missing resource fails here and not as an unclear mismatch of
        // images.
        QCOMPARE(expected.size(), QSize(32, 32));
        const QPixmap shown = control<QLabel>(window, names::kIconPicture)->pixmap();
        // The pixmap may be stored in a different pixel format from the file, so it is converted
        // to the resource image's format before the two are compared.
        QCOMPARE(shown.toImage().convertToFormat(expected.format()), expected);
        // Only confirms that the second resource exists and decodes. It does not check where that
        // image is used.
        QVERIFY(!QImage(QStringLiteral(":/icons/velt-32.png")).isNull());
        QVERIFY(!window->windowIcon().isNull());
    }

    // Only the title label has its own face and size. Every other text control must use the
    // window's font unchanged.
    void titleHasItsOwnFont()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        const QFont title = control(window, names::kTitleLabel)->font();
        QCOMPARE(title.families().value(0), QStringLiteral("Arial"));
        // An exact double comparison, so the label must be set to 14.25 points and not to a size
        // that rounds to it.
        QCOMPARE(title.pointSizeF(), 14.25);
        QCOMPARE(title.weight(), QFont::Normal);
        for (const char *name : {names::kVersionLabel, names::kDescriptionLabel, names::kDisclaimerLabel, names::kOkButton, names::kSystemInformationButton})
            QVERIFY2(control(window, name)->font() == window->font(), name);
    }

    // The window's own face, not a fallback found by chance, has every
    // character the window shows, half-width katakana included.
    void windowFontShowsEveryText()
    {
        // QRawFont::fromFont resolves the font the window actually uses. Asking that face about
        // each character rules out help from font fallback.
        AboutWindow *window = open();
        QVERIFY(window);
        const QRawFont face = QRawFont::fromFont(window->font());
        QVERIFY(face.isValid());
        // Gathers every character the face lacks, so one failure lists all of them along with the
        // family name.
        QString missing;
        for (const char *name : {names::kVersionLabel, names::kDescriptionLabel, names::kDisclaimerLabel, names::kSystemInformationButton}) {
            for (QChar c : textOf(window, name)) {
                if (!face.supportsCharacter(c))
                    missing += c;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(face.familyName() + QStringLiteral(" lacks ") + missing));
    }

    // QTRY_COMPARE waits because focus moves through events after the window becomes active.
    void opensWithTheFocusOnOk()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        QTRY_COMPARE(QApplication::focusWidget(), control(window, names::kOkButton));
    }

    // Tab from OK goes to the system information button, and Tab from there wraps back to OK, so
    // these two buttons form the whole focus chain.
    void tabGoesBetweenTheTwoButtons()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        QTRY_COMPARE(QApplication::focusWidget(), control(window, names::kOkButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control(window, names::kSystemInformationButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control(window, names::kOkButton));
    }

    // The launches column is the expected number of reporter messages. The fake finds nothing by
    // default, so each launch adds exactly one message.
    void keys_data()
    {
        QTest::addColumn<QByteArray>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("unloads");
        QTest::addColumn<int>("launches");
        QTest::newRow("Return on OK") << QByteArray(names::kOkButton) << int(Qt::Key_Return) << true << 0;
        QTest::newRow("Enter on OK") << QByteArray(names::kOkButton) << int(Qt::Key_Enter) << true << 0;
        QTest::newRow("Esc on OK") << QByteArray(names::kOkButton) << int(Qt::Key_Escape) << true << 0;
        // Return on the system information button presses it: one launch fails, one message
        // appears, and the window stays open.
        QTest::newRow("Return on system information") << QByteArray(names::kSystemInformationButton) << int(Qt::Key_Return) << false << 1;
        // Esc cancels the window even while the system information button has focus, so no launch
        // happens.
        QTest::newRow("Esc on system information") << QByteArray(names::kSystemInformationButton) << int(Qt::Key_Escape) << true << 0;
    }

    // Focuses the control named in the row, presses the key, then checks both the launch count and
    // whether the window went away.
    void keys()
    {
        QFETCH(QByteArray, focus);
        QFETCH(int, key);
        QFETCH(bool, unloads);
        QFETCH(int, launches);

        // Held in a QPointer so the later check can see the widget being destroyed without
        // touching freed memory.
        QPointer<AboutWindow> window = open();
        QVERIFY(window);
        QWidget *target = control(window, focus.constData());
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);

        // The key goes straight to the focused control, not to the window.
        QTest::keyClick(target, Qt::Key(key));

        // With nothing to find, every launch ends in the one message.
        QCOMPARE(m_reporter.messages.size(), launches);
        // An unloaded window must be destroyed and no longer handed out by the instance. A window
        // that stays must still be the one the instance holds.
        if (unloads) {
            QTRY_VERIFY(window.isNull());
            QVERIFY(!m_about->window());
        } else {
            QVERIFY(window && window->isVisible());
            QCOMPARE(m_about->window(), window.data());
        }
    }

    // Makes the fake both find and start a program, so the launch succeeds and no message is
    // expected.
    void altSStartsTheLauncher()
    {
        const QString tool = QStringLiteral("C:\\Tools\\msinfo32.exe");
        m_system.program = tool;
        m_system.startable << tool;
        AboutWindow *window = open();
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        // An access key clicks its button with a short animation.
        QTRY_COMPARE(m_system.started, QStringList{tool});
        QVERIFY(m_reporter.messages.isEmpty());
        // A successful launch leaves the About window open and still owned by the instance.
        QCOMPARE(m_about->window(), window);
    }

    // Two clicks give two messages, one per attempt. A failure neither closes the window nor stops
    // further tries.
    void failedLaunchShowsTheMessageAndStaysOpen()
    {
        QPointer<AboutWindow> window = open();
        QVERIFY(window);
        control<QPushButton>(window, names::kSystemInformationButton)->click();
        control<QPushButton>(window, names::kSystemInformationButton)->click();
        QCOMPARE(m_reporter.messages, QStringList({unavailable, unavailable}));
        // Lets pending events run before the final check, so a close queued by the failure would
        // already have happened.
        QTest::qWait(50);
        QVERIFY(window && window->isVisible());
    }

    // The program column uses a null string to mean the fake finds nothing, and an empty string to
    // mean it finds an empty path.
    void everyFailureEndsInTheOneMessage_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("raises");
        QTest::newRow("found and started") << "C:\\x.exe" << true << false;
        QTest::newRow("none found") << QString() << false << false;
        QTest::newRow("found, does not start") << "C:\\gone.exe" << false << false;
        QTest::newRow("found empty") << "" << false << false;
        // The fake throws from locate() before start() is ever reached, so even a startable
        // program is not started.
        QTest::newRow("an error on the way") << "C:\\x.exe" << true << true;
    }

    // Calls startSystemInformation() directly instead of clicking, so only the launch logic is
    // exercised.
    void everyFailureEndsInTheOneMessage()
    {
        QFETCH(QString, program);
        QFETCH(bool, starts);
        QFETCH(bool, raises);
        // QString() in the data is null, which leaves the fake's optional empty. "" is not null,
        // so it becomes a found, empty path.
        if (!program.isNull())
            m_system.program = program;
        if (starts)
            m_system.startable << program;
        m_system.raise = raises;
        AboutWindow *window = open();
        QVERIFY(window);
        window->startSystemInformation();
        // Worked for "an error on the way": starts is true and raises is true, so started is
        // false. The expected result is no start and exactly one unavailable message.
        const bool started = starts && !raises;
        QCOMPARE(m_system.started, started ? QStringList{program} : QStringList());
        QCOMPARE(m_reporter.messages, started ? QStringList() : QStringList{unavailable});
    }

    // The box sits over the About window and hands the focus back to it, so
    // Esc closes the About window right after OK, even with the main window
    // (here a stand-in) open beside it.
    void messageBelongsToTheWindowThatAsked()
    {
        // An open main window beside the About window checks that the box and the focus follow the
        // About window and not merely the first window shown.
        QWidget main;
        main.show();
        // A real reporter that shows message boxes, so the box's owner and what happens to the
        // focus afterwards can be observed.
        velt::MessageBoxReporter boxes;
        AboutInstance about(m_system, boxes);
        about.show();
        AboutWindow *window = about.window();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Armed before the click, so it catches and dismisses the box that the failing launch
        // opens, recording its owner and text.
        velt::test::MessageBoxCloser closer;
        closer.arm();
        control<QPushButton>(window, names::kSystemInformationButton)->click();
        QVERIFY(closer.seen);
        QCOMPARE(closer.owner.data(), window);
        QCOMPARE(closer.text, unavailable);
        // After the box goes, the About window must be active again. Only then does the Esc below
        // reach it.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!about.window());
    }

    // Dirties the first window's title and version label. If the window were hidden and reused
    // instead of rebuilt, those changes would show in the second window.
    void okUnloadsAndTheNextRequestLoadsAfresh()
    {
        QPointer<AboutWindow> first = open();
        QVERIFY(first);
        control<QLabel>(first, names::kVersionLabel)->setText(QStringLiteral("left over"));
        first->setWindowTitle(QStringLiteral("left over"));

        control<QPushButton>(first, names::kOkButton)->click();
        // The instance lets go of the window at once, while the widget itself may be destroyed
        // later through the event loop, hence QTRY_VERIFY.
        QVERIFY(!m_about->window());
        QTRY_VERIFY(first.isNull());
        QCOMPARE(visibleAboutWindows(), 0);

        AboutWindow *second = open();
        QVERIFY(second);
        QCOMPARE(second->windowTitle(), QStringLiteral("VELT for Windowsのﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(textOf(second, names::kVersionLabel), QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QLatin1StringView(velt::version::kText));
        // A fresh load also puts the focus back on OK.
        QTRY_COMPARE(QApplication::focusWidget(), control(second, names::kOkButton));
    }

    // close() returns true when the close is accepted. The unload must then match OK, and the
    // window must open again afterwards.
    void titleBarCloseUnloadsLikeOk()
    {
        QPointer<AboutWindow> window = open();
        QVERIFY(window);
        QVERIFY(window->close());
        QVERIFY(!m_about->window());
        QTRY_VERIFY(window.isNull());
        QVERIFY(open());
    }

    // The changed label proves the open window was neither reloaded nor replaced by the second
    // show().
    void secondRequestWhileOpenOpensNothingNew()
    {
        AboutWindow *window = open();
        QVERIFY(window);
        control<QLabel>(window, names::kVersionLabel)->setText(QStringLiteral("not reloaded"));

        m_about->show();

        QCOMPARE(m_about->window(), window);
        QCOMPARE(visibleAboutWindows(), 1);
        QCOMPARE(textOf(window, names::kVersionLabel), QStringLiteral("not reloaded"));
    }

    // Opened while another window is active, it still belongs to none.
    // The tool window of the window that asked, so that it has no task-bar
    // button of its own, yet owned by no widget, so that it outlives it.
    void toolWindowOfTheWindowThatAsked()
    {
        // On the stack, so it goes away when the case ends, while the About window belongs to
        // m_about.
        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        m_about->show(&mainWindow);
        AboutWindow *window = m_about->window();
        QVERIFY(window);
        // No parent widget, so destroying mainWindow would not destroy the About window.
        QVERIFY(!window->parentWidget());
        QCOMPARE(window->windowType(), Qt::Tool);
        // The transient parent ties the tool window to the main window at the windowing-system
        // level only.
        QCOMPARE(window->windowHandle()->transientParent(), mainWindow.windowHandle());
    }
};

// Creates the QApplication, runs every private slot in declaration order with init() and cleanup()
// around each case, and returns the count of failures.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"

