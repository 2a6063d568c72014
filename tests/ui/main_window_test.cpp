/*
 * Builds a real MainWindow for every case over fresh list files in a ListDir, a CountingReporter
 * and a RandomSource, and drives it through its controls, actions and timers. Controls and timers
 * are found by the object names in velt::names. The three timers double as state: an interval of 0
 * means idle, and timeout signals, counted by QSignalSpy, mark each batch or roulette step. The
 * cases cover layout, focus order, the count spinner, batches, saving as code page 932 with CRLF,
 * the roulette, accessibility announcements, failing ticks, failed saves and shutdown. init()
 * waits for the opening text before any case starts, and cleanup() destroys the window before its
 * list folder.
 */
#include "engine/phrase_list.h"
#include "engine/sentence.h"
#include "text/cp932.h"
#include "support/counting_reporter.h"
#include "support/first_sentences.h"
#include "support/accessibility_recorder.h"
#include "support/list_dir.h"
#include "support/message_box_closer.h"
#include "support/system_files.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/object_names.h"
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace names = velt::names;

using velt::MainWindow;
using velt::test::CountingReporter;
using velt::test::ListDir;

// Each case gets a window built by init() and destroyed by cleanup(), so no state carries over
// between cases.
class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    // Destroyed after the window in cleanup(), so the window never outlives its list files.
    std::unique_ptr<ListDir> m_dir;
    std::unique_ptr<CountingReporter> m_reporter;
    // Handed to the window alongside the reporter. The roulette case expects the sentences to
    // follow velt::test::kFirstSentences.
    std::unique_ptr<velt::RandomSource> m_random;
    std::unique_ptr<MainWindow> m_window;

    // A missing control stops the whole run with qFatal, since nothing in the case could go on
    // without it.
    template <typename T>
    T *find(const char *name) const
    {
        T *child = m_window->findChild<T *>(QLatin1StringView(name));
        if (!child)
            qFatal("no control named %s", name);
        return child;
    }
    QPlainTextEdit *sentenceBox() const { return find<QPlainTextEdit>(names::kSentenceBox); }
    QLabel *rouletteLabel() const { return find<QLabel>(names::kRouletteLabel); }
    QTimer *timer(const char *name) const { return find<QTimer>(name); }
    // Returns the first visible top-level widget with the About name, or null when none is
    // visible.
    static QWidget *aboutWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == names::kAboutWindow && window->isVisible())
                return window;
        }
        return nullptr;
    }
    // A real mouse press and release, so the click passes through event delivery as a user's
    // would.
    void click(const char *button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void trigger(const char *action) const { find<QAction>(action)->trigger(); }

    // Spies on the batch timer, then waits for exactly one tick after the click, which marks the
    // batch as done.
    void runBatch()
    {
        QSignalSpy ticks(timer(names::kBatchTimer), &QTimer::timeout);
        click(names::kShowButton);
        QTRY_COMPARE(ticks.count(), 1);
    }

private slots:
    // Runs once before the first case.
    void initTestCase() { velt::setUpApplication(); }

    // Lists are written before the window is built. The wait for the opening text means later
    // cases start from a settled window.
    void init()
    {
        m_dir = std::make_unique<ListDir>();
        m_dir->writeDefaultLists();
        m_reporter = std::make_unique<CountingReporter>();
        m_random = std::make_unique<velt::RandomSource>();
        m_window = std::make_unique<MainWindow>(m_reporter.get(), m_random.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE(sentenceBox()->toPlainText(), QStringLiteral("もぬ"));
    }

    // The window goes before the folder, so it cannot touch list files that are being removed.
    void cleanup()
    {
        m_window.reset();
        m_dir.reset();
    }

    // A fresh window starts in multi-line mode with a count of 20, every timer idle, the roulette
    // buttons hidden, and character editing disabled.
    void startState()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VELT for Windows"));
        QCOMPARE(find<QLineEdit>(names::kCountBox)->text(), QStringLiteral("20"));
        QCOMPARE(timer(names::kPlaceholderTimer)->interval(), 0);
        QCOMPARE(timer(names::kBatchTimer)->interval(), 0);
        QCOMPARE(timer(names::kRouletteTimer)->interval(), 0);
        for (const char *shown : {names::kSentenceBox, names::kShowButton, names::kCountLabel, names::kCountBox, names::kCountSpinner, names::kRouletteLabel})
            QVERIFY2(find<QWidget>(shown)->isVisible(), shown);
        for (const char *hidden : {names::kSpinButton, names::kNextButton, names::kStopButton})
            QVERIFY2(!find<QWidget>(hidden)->isVisible(), hidden);
        QVERIFY(!find<QAction>(names::kCharacterEditAction)->isEnabled());
        QVERIFY(find<QAction>(names::kSaveAction)->isEnabled());
        QCOMPARE(rouletteLabel()->text(), QString());
        QVERIFY(find<QLineEdit>(names::kCountBox)->isReadOnly());
        QVERIFY(sentenceBox()->isReadOnly());
    }

    // Exact pixel sizes for the central area, the box and the spinner, with equal minimum and
    // maximum sizes so the window cannot be resized.
    void geometryIsFixed()
    {
        QCOMPARE(m_window->centralWidget()->size(), QSize(473, 322));
        QCOMPARE(sentenceBox()->geometry(), QRect(0, 0, 473, 281));
        QCOMPARE(find<QWidget>(names::kCountSpinner)->geometry(), QRect(184, 304, 17, 17));
        QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
        const Qt::WindowFlags flags = m_window->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // Label2 lies beneath the box, which covers it completely.
        QVERIFY(sentenceBox()->geometry().contains(rouletteLabel()->geometry()));
        // Siblings paint in the order of the children list, so a label earlier in the list is
        // drawn beneath the box.
        const QObjectList order = m_window->centralWidget()->children();
        QVERIFY(order.indexOf(rouletteLabel()) < order.indexOf(sentenceBox()));
    }

    // Each chain ends on its first control, which proves Tab wraps around within the mode's
    // visible controls.
    void tabOrder_data()
    {
        QTest::addColumn<bool>("roulette");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("multi-line mode") << false << QStringList{names::kSentenceBox, names::kShowButton, names::kCountBox, names::kCountSpinner, names::kSentenceBox};
        QTest::newRow("roulette mode") << true << QStringList{names::kSpinButton, names::kNextButton, names::kStopButton, names::kSpinButton};
    }

    void tabOrder()
    {
        QFETCH(bool, roulette);
        QFETCH(QStringList, chain);
        if (roulette)
            trigger(names::kRouletteModeAction);
        // Focus only follows Tab in the active window, so the window is made active first.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        find<QWidget>(qPrintable(chain.first()))->setFocus();
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), chain.first());
        for (const QString &next : chain.mid(1)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Tab moves the focus, even out of the text box, and never types a tab character.
        QVERIFY(!sentenceBox()->toPlainText().contains(u'\t'));
    }

    // Looks for the Japanese copy entry in the box's standard context menu.
    void qtTextsAreJapanese()
    {
        const std::unique_ptr<QMenu> menu(sentenceBox()->createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        QVERIFY2(texts.join(u' ').contains(QStringLiteral("コピー")), qPrintable(texts.join(u' ')));
    }

    // Styles draw no focus for a scroll bar: this one shows it, in place.
    void spinnerShowsTheKeyboardFocus()
    {
        // The position and an unfocused picture are captured first, so the focused state can be
        // compared against both.
        QWidget *spinner = find<QWidget>(names::kCountSpinner);
        const QRect place = spinner->geometry();
        const QImage unfocused = spinner->grab().toImage();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        find<QWidget>(names::kCountBox)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), spinner);
        // A different picture shows that the focus is drawn, and the unchanged geometry shows that
        // drawing it did not move or resize the spinner.
        QVERIFY(spinner->grab().toImage() != unfocused);
        QCOMPARE(spinner->geometry(), place);
    }

    // The spinner runs the other way from the count: Down adds 10 and Up takes 10 away.
    void spinnerDrivesTheCount_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("count");
        QTest::newRow("Down grows by 10") << QList<int>{Qt::Key_Down} << "30";
        // Worked: 20 becomes 10 after one Up, and the second Up is held at the minimum of 10.
        QTest::newRow("Up shrinks to the minimum 10") << QList<int>{Qt::Key_Up, Qt::Key_Up} << "10";
        // End jumps to the end of the range. The Down that follows confirms the count stays at
        // 2000.
        QTest::newRow("End reaches the maximum 2000") << QList<int>{Qt::Key_End, Qt::Key_Down} << "2000";
    }

    void spinnerDrivesTheCount()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, count);
        auto *spinner = find<QScrollBar>(names::kCountSpinner);
        // Only the TabFocus bit is masked out, so any policy that includes Tab focus passes.
        QCOMPARE(spinner->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        for (int key : keys)
            QTest::keyClick(spinner, Qt::Key(key));
        auto *box = find<QLineEdit>(names::kCountBox);
        QCOMPARE(box->text(), count);
        // Every digit in sight: a box too narrow for its text scrolls it
        // to keep the cursor's end in view, and then looks different with
        // the cursor at the start.
        box->setCursorPosition(0);
        const QImage start = box->grab().toImage();
        // Equal pictures for the cursor at the start and at the end show the box never scrolled,
        // so all digits fit.
        box->setCursorPosition(int(count.size()));
        QCOMPARE(box->grab().toImage(), start);
    }

    // One step from the starting 20 gives 30.
    void lowerArrowGrowsTheCount()
    {
        auto *spinner = find<QScrollBar>(names::kCountSpinner);
        // Clicking near the bottom edge hits the lower arrow.
        QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, spinner->height() - 2));
        QCOMPARE(find<QLineEdit>(names::kCountBox)->text(), QStringLiteral("30"));
    }

    void batchShowsWhatTheEngineComposes()
    {
        runBatch();
        // Every line is followed by a newline, so the 20 joined sentences end with one extra
        // newline.
        QCOMPARE(sentenceBox()->toPlainText(), velt::test::kFirstSentences.mid(0, 20).join(u'\n') + u'\n');
        QCOMPARE(timer(names::kBatchTimer)->interval(), 0);
    }

    void batchFollowsTheSpinner()
    {
        find<QScrollBar>(names::kCountSpinner)->setValue(2000);
        runBatch();
        QCOMPARE(sentenceBox()->toPlainText().count(u'\n'), 2000);
    }

    // A second click while the first is still pending adds no tick. The 60 ms wait confirms no
    // late tick follows.
    void twoQuickClicksMakeOneBatch()
    {
        QSignalSpy ticks(timer(names::kBatchTimer), &QTimer::timeout);
        click(names::kShowButton);
        click(names::kShowButton);
        QTRY_COMPARE(ticks.count(), 1);
        QTest::qWait(60);
        QCOMPARE(ticks.count(), 1);
        // A later click makes a fresh batch that replaces the lines.
        const QString first = sentenceBox()->toPlainText();
        runBatch();
        QCOMPARE(sentenceBox()->toPlainText().count(u'\n'), 20);
        QVERIFY(sentenceBox()->toPlainText() != first);
    }

    // Each row sets up the lists, then checks the bytes save writes against a value built from
    // what the box shows.
    void saveWritesTheBoxWithCrLf_data()
    {
        QTest::addColumn<QString>("lists");
        QTest::newRow("right after start") << "none";
        QTest::newRow("after a batch") << "code page 932";
        // Written elsewhere, with 〜 and − where code page 932 has ～ and －.
        QTest::newRow("after a batch from UTF-8 lists") << "UTF-8";
    }

    void saveWritesTheBoxWithCrLf()
    {
        QFETCH(QString, lists);
        if (lists == "UTF-8") {
            // Rewrites every list as UTF-8 with characters that have a different form in code page
            // 932.
            for (const char16_t *name : velt::kListFiles)
                m_dir->writeBytes(QString::fromUtf16(name), QString("10〜12時,−5度,東京\n大阪\n").toUtf8());
        }
        QByteArray expected = ListDir::sjis(QStringLiteral("もぬ\r\n"));
        if (lists == "code page 932") {
            runBatch();
            // The box ends in a newline and the save adds one more line ending. Worked: "a\nb\n"
            // is saved as "a\r\nb\r\n\r\n".
            expected = ListDir::sjis(velt::test::kFirstSentences.mid(0, 20).join(QStringLiteral("\r\n"))
                                     + QStringLiteral("\r\n\r\n"));
        } else if (lists == "UTF-8") {
            runBatch();
            QString text = sentenceBox()->toPlainText().replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            // Confirms the batch really drew entries containing the two characters, so the mapping
            // below is exercised.
            QVERIFY(text.contains(u'〜') && text.contains(u'−'));
            // The expected file maps each character to its code page 932 form before encoding. The
            // save must do the same.
            expected = ListDir::sjis(text.replace(u'〜', u'～').replace(u'−', u'－'));
        }
        trigger(names::kSaveAction);
        QCOMPARE(ListDir::readBytes("velt.txt"), expected);
        QVERIFY(m_reporter->messages.isEmpty());
    }

    // Next in roulette mode empties the box. Saving that empty box gives just one CRLF, replacing
    // the earlier file of more than 100 bytes.
    void secondSaveReplacesTheFirst()
    {
        runBatch();
        trigger(names::kSaveAction);
        QVERIFY(ListDir::readBytes("velt.txt").size() > 100);
        trigger(names::kRouletteModeAction);
        click(names::kNextButton);
        QTRY_VERIFY(sentenceBox()->toPlainText().isEmpty());
        trigger(names::kMultiLineModeAction);
        trigger(names::kSaveAction);
        QCOMPARE(ListDir::readBytes("velt.txt"), QByteArray("\r\n"));
    }

    // Two rounds check that the switch works more than once in each direction.
    void modeColumns()
    {
        const char *multi[] = {names::kShowButton, names::kSentenceBox, names::kCountSpinner, names::kCountBox, names::kCountLabel};
        const char *roulette[] = {names::kSpinButton, names::kNextButton, names::kStopButton};
        for (int round = 0; round < 2; ++round) {
            trigger(names::kRouletteModeAction);
            for (const char *name : multi)
                QVERIFY2(!find<QWidget>(name)->isVisible(), name);
            for (const char *name : roulette)
                QVERIFY2(find<QWidget>(name)->isVisible(), name);
            QVERIFY(rouletteLabel()->isVisible());
            // Save is disabled in roulette mode and enabled again in multi-line mode.
            QVERIFY(!find<QAction>(names::kSaveAction)->isEnabled());
            // The keyboard goes to the new mode, not to a hidden control.
            QCOMPARE(m_window->focusWidget(), find<QWidget>(names::kSpinButton));

            trigger(names::kMultiLineModeAction);
            for (const char *name : multi)
                QVERIFY2(find<QWidget>(name)->isVisible(), name);
            for (const char *name : roulette)
                QVERIFY2(!find<QWidget>(name)->isVisible(), name);
            QVERIFY(rouletteLabel()->isVisible());
            QVERIFY(find<QAction>(names::kSaveAction)->isEnabled());
            QCOMPARE(m_window->focusWidget(), sentenceBox());
        }
    }

    // A batch clicked for just before the switch to roulette mode still finishes, and its lines
    // are there on the way back.
    void batchRequestedBeforeSwitchingStillRuns()
    {
        QSignalSpy ticks(timer(names::kBatchTimer), &QTimer::timeout);
        click(names::kShowButton);
        trigger(names::kRouletteModeAction);
        QTRY_COMPARE(ticks.count(), 1);
        trigger(names::kMultiLineModeAction);
        QCOMPARE(sentenceBox()->toPlainText().count(u'\n'), 20);
    }

    void roulette_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("one more from stopped") << "next";
        QTest::newRow("spin then stop") << "stop";
        QTest::newRow("one more while spinning") << "spin-next";
        QTest::newRow("multi-line mode stops the spin") << "multi-line";
    }

    // Each scenario ends with the roulette timer idle, and the label then holds the sentence from
    // the last step.
    void roulette()
    {
        QFETCH(QString, scenario);
        trigger(names::kRouletteModeAction);
        QCOMPARE(rouletteLabel()->text(), QString());
        QSignalSpy steps(timer(names::kRouletteTimer), &QTimer::timeout);
        if (scenario == "next") {
            click(names::kNextButton);
            // Next starts a single step on a 20 ms interval. Spin, below, steps repeatedly on 10
            // ms.
            QCOMPARE(timer(names::kRouletteTimer)->interval(), 20);
            QTRY_COMPARE(steps.count(), 1);
        } else {
            click(names::kSpinButton);
            QCOMPARE(timer(names::kRouletteTimer)->interval(), 10);
            QTRY_VERIFY(steps.count() >= 3);
            // A moving sentence is not offered for selection.
            QCOMPARE(rouletteLabel()->textInteractionFlags(), Qt::NoTextInteraction);
            if (scenario == "stop")
                click(names::kStopButton);
            else if (scenario == "multi-line")
                trigger(names::kMultiLineModeAction);
            else {
                // Next while spinning allows exactly one more step, then stops.
                click(names::kNextButton);
                const int before = steps.count();
                QTRY_COMPARE(steps.count(), before + 1);
            }
        }
        QTRY_COMPARE(timer(names::kRouletteTimer)->interval(), 0);
        const int settled = steps.count();
        const QString shown = rouletteLabel()->text();
        // 80 ms is long enough for several 10 ms steps, so an unchanged count and label prove the
        // roulette has stopped.
        QTest::qWait(80);
        QCOMPARE(steps.count(), settled);
        QCOMPARE(rouletteLabel()->text(), shown);
        QVERIFY(!shown.isEmpty());
        QVERIFY(!shown.contains(u'\n') && !shown.contains(u'\r'));
        QCOMPARE(rouletteLabel()->textInteractionFlags(), Qt::TextSelectableByMouse);
        // The sentence the last step drew stays.
        QVERIFY(settled <= velt::test::kFirstSentences.size());
        // Steps draw kFirstSentences in order. Worked: after 3 steps the label shows the entry at
        // index 2.
        QCOMPARE(shown, velt::test::kFirstSentences.at(settled - 1));
        // Every step empties the multi-line box.
        QCOMPARE(sentenceBox()->toPlainText(), QString());
    }

    // The roulette's sentence can be selected and copied through its context
    // menu, and the label still takes no keyboard focus.
    void rouletteSentenceCanBeCopied_data()
    {
        QTest::addColumn<bool>("selectPart");
        QTest::newRow("nothing selected: the whole sentence") << false;
        QTest::newRow("a part selected") << true;
    }

    // Select all must cover the whole sentence. Then either part of it is selected or the
    // selection is cleared, and copy must put the matching text on the clipboard.
    void rouletteSentenceCanBeCopied()
    {
        QFETCH(bool, selectPart);
        trigger(names::kRouletteModeAction);
        click(names::kNextButton);
        QTRY_VERIFY(!rouletteLabel()->text().isEmpty());
        QCOMPARE(rouletteLabel()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(rouletteLabel()->contextMenuPolicy(), Qt::ActionsContextMenu);
        // Matches on a prefix, so any suffix on an entry's text does not matter. With no match the
        // whole run stops.
        const auto menuEntry = [this](const QString &text) {
            for (QAction *action : rouletteLabel()->actions()) {
                if (action->text().startsWith(text))
                    return action;
            }
            qFatal("no context menu entry %s", qPrintable(text));
        };
        menuEntry(QStringLiteral("すべてを選択"))->trigger();
        QCOMPARE(rouletteLabel()->selectedText(), rouletteLabel()->text());
        QString expected = rouletteLabel()->text();
        if (selectPart) {
            rouletteLabel()->setSelection(0, 3);
            expected = expected.left(3);
        } else {
            // With no selection, copy takes the whole sentence.
            rouletteLabel()->setSelection(0, 0);
        }
        // Cleared first, so leftover clipboard text cannot make the comparison pass.
        QGuiApplication::clipboard()->clear();
        menuEntry(QStringLiteral("コピー"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QVERIFY(QApplication::focusWidget() != rouletteLabel());
    }

    // A run-time error's box sits over the main window and hands the focus
    // back to it after OK.
    void messageBelongsToTheMainWindow()
    {
        // Removing a list makes the first batch fail with a message naming that file.
        QVERIFY(QFile::remove("nani.dat"));
        velt::RandomSource random;
        // Built without a reporter, so the error appears in a real message box that the closer
        // below catches.
        MainWindow window(nullptr, &random);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        velt::test::MessageBoxCloser closer;
        closer.arm();
        QTest::mouseClick(window.findChild<QPushButton *>(names::kShowButton), Qt::LeftButton);
        QTRY_VERIFY(closer.seen);
        QCOMPARE(closer.owner.data(), &window);
        QVERIFY(closer.text.contains("nani.dat"));
        // After the closer dismisses the box, the main window must be active again.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    // What a screen reader is told: a notification once when a batch is
    // shown and once when the roulette stops, and the names of the box and
    // the sentence true to what they show; nothing per step.
    void announcements()
    {
        using Heard = QList<velt::test::AccessibilityRecorder::Announcement>;
        // Collects what the window announces. take() returns everything heard since the last call
        // and empties the list.
        velt::test::AccessibilityRecorder recorder;
        QObject *notice = m_window->findChild<velt::SpokenNotice *>();
        runBatch();
        // A batch renames the box with its line count and sends one notice, both for 20 lines.
        QCOMPARE(recorder.take(), (Heard{{sentenceBox(), QStringLiteral("言霊の一覧（20 行）"), {}},
                                         {notice, {}, QStringLiteral("言霊を 20 行表示しました")}}));
        trigger(names::kRouletteModeAction);
        QSignalSpy steps(timer(names::kRouletteTimer), &QTimer::timeout);
        click(names::kSpinButton);
        // The sentence is named as moving and the box is emptied, once; then
        // the steps tell nothing.
        QTRY_VERIFY(steps.count() >= 1);
        QCOMPARE(recorder.take(), (Heard{{rouletteLabel(), QStringLiteral("言霊（回転中）"), {}},
                                         {sentenceBox(), QStringLiteral("言霊の一覧"), {}}}));
        QTRY_VERIFY(steps.count() >= 5);
        QCOMPARE(recorder.take(), Heard());
        // The first pass stops with Stop. The second spins again and stops with Next, discarding
        // what the second spin announced before stopping.
        for (const char *stop : {names::kStopButton, names::kNextButton}) {
            if (stop == names::kNextButton) {
                click(names::kSpinButton);
                QTRY_VERIFY(steps.count() >= 10);
                recorder.take();
            }
            click(stop);
            QTRY_COMPARE(timer(names::kRouletteTimer)->interval(), 0);
            const QString sentence = rouletteLabel()->text();
            // Stopping names the label after the sentence it now shows, and the notice repeats
            // that sentence.
            QCOMPARE(recorder.take(), (Heard{{rouletteLabel(), sentence, {}}, {notice, {}, sentence}}));
        }
        click(names::kStopButton); // already still: nothing new to tell
        QCOMPARE(recorder.take(), Heard());
    }

    // Entries containing HTML-like markup must appear as typed, so the label must not interpret
    // rich text.
    void labelShowsEntriesLiterally()
    {
        m_dir->writeLines("itu.dat", {"<b>x</b>&y"});
        m_dir->writeLines("doko.dat", {"<img src=a.png>"});
        trigger(names::kRouletteModeAction);
        click(names::kNextButton);
        QTRY_VERIFY(!rouletteLabel()->text().isEmpty());
        QVERIFY(rouletteLabel()->text().startsWith("<b>x</b>&y、"));
        QVERIFY(rouletteLabel()->text().contains("が<img src=a.png>で"));
        QCOMPARE(rouletteLabel()->textFormat(), Qt::PlainText);
    }

    // A failing tick stops its timer, shows one message naming the file and
    // leaves the screen as it was; fixing the file makes the next tick work.
    void failingTicksKeepTheScreen_data()
    {
        QTest::addColumn<bool>("roulette");
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("named");
        QTest::newRow("batch, list missing") << false << "remove doko.dat" << "doko.dat";
        QTest::newRow("batch, undecodable list") << false << "garble nani.dat" << "nani.dat";
        QTest::newRow("batch, one person") << false << "one dare1.dat" << "dare1.dat";
        QTest::newRow("batch, count not a number") << false << "count" << "abc";
        QTest::newRow("spin, list missing") << true << "remove doko.dat" << "doko.dat";
        QTest::newRow("spin, too many entries") << true << "long itu.dat" << "itu.dat";
    }

    // A good tick first records the box and the label. Then the breakage, then a click whose
    // failure must report once and change nothing, then a repair whose next tick works with no new
    // message.
    void failingTicksKeepTheScreen()
    {
        QFETCH(bool, roulette);
        QFETCH(QString, breakage);
        QFETCH(QString, named);
        const char *button = roulette ? names::kSpinButton : names::kShowButton;
        QTimer *driver = timer(roulette ? names::kRouletteTimer : names::kBatchTimer);
        if (roulette)
            trigger(names::kRouletteModeAction);
        click(roulette ? names::kNextButton : names::kShowButton);
        QTRY_COMPARE(driver->interval(), 0);
        const QString box = sentenceBox()->toPlainText();
        const QString label = rouletteLabel()->text();

        // The word after the first space names the file. For "count" this is empty and the box
        // text is broken instead.
        const QString file = breakage.section(u' ', 1);
        if (breakage.startsWith("remove"))
            QVERIFY(QFile::remove(file));
        else if (breakage.startsWith("garble"))
            m_dir->writeBytes(file, "ok\r\n\x81\x20\r\n");
        else if (breakage.startsWith("one"))
            m_dir->writeLines(file, {"ひとり"});
        else if (breakage.startsWith("long")) {
            QStringList lines;
            // Writes entries 0 to kListCapacity, one more than the list can hold.
            for (int i = 0; i <= velt::kListCapacity; ++i)
                lines << QString::number(i);
            m_dir->writeLines(file, lines);
        } else
            find<QLineEdit>(names::kCountBox)->setText("abc");

        // Spied on after the setup tick, so the first failing tick is counted as 1.
        QSignalSpy ticks(driver, &QTimer::timeout);
        click(button);
        QTRY_COMPARE(m_reporter->messages.size(), 1);
        QCOMPARE(driver->interval(), 0);
        QTest::qWait(50);
        // Only the failing tick fired. The timer did not keep running after the error.
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(m_reporter->messages.size(), 1);
        QVERIFY2(m_reporter->messages.first().contains(named), qPrintable(m_reporter->messages.first()));
        QCOMPARE(sentenceBox()->toPlainText(), box);
        QCOMPARE(rouletteLabel()->text(), label);

        m_dir->writeDefaultLists();
        find<QLineEdit>(names::kCountBox)->setText("20");
        click(roulette ? names::kNextButton : names::kShowButton);
        QTRY_COMPARE(ticks.count(), 2);
        QCOMPARE(m_reporter->messages.size(), 1);
        // In roulette mode the label shows a new sentence, and in multi-line mode the box holds a
        // full batch of 20 lines.
        QVERIFY(roulette ? rouletteLabel()->text() != label : sentenceBox()->toPlainText().count(u'\n') == 20);
    }

    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("the system stops the save") << "system";
        QTest::newRow("a folder named velt.txt") << "folder";
    }

    // The folder row returns early. The system row saves once to get an old file, then tries to
    // save a 2000-line batch while the save is blocked.
    void failedSaveLeavesTheOldFile()
    {
        QFETCH(QString, obstacle);
        if (obstacle == "folder") {
            QVERIFY(QDir().mkdir("velt.txt"));
            trigger(names::kSaveAction);
            QCOMPARE(m_reporter->messages.size(), 1);
            QVERIFY(m_reporter->messages.first().contains("velt.txt"));
            QVERIFY(QFileInfo("velt.txt").isDir());
            return;
        }
        trigger(names::kSaveAction);
        const QByteArray old = ListDir::readBytes("velt.txt");
        find<QScrollBar>(names::kCountSpinner)->setValue(2000);
        runBatch();
        {
            // Scoped so the obstacle is lifted before any check.
            const velt::test::SaveObstacle system("velt.txt");
            trigger(names::kSaveAction);
        }
        QCOMPARE(m_reporter->messages.size(), 1);
        QVERIFY(m_reporter->messages.first().contains("velt.txt"));
        QCOMPARE(ListDir::readBytes("velt.txt"), old);
        // Exactly one entry containing "velt", hidden files included, so the failed save left no
        // extra file beside velt.txt.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden).filter("velt").size(), 1);
    }

    // Closing during a spin must leave the roulette timer idle and inactive.
    void closingStopsTheTimers()
    {
        trigger(names::kRouletteModeAction);
        click(names::kSpinButton);
        QTRY_VERIFY(!rouletteLabel()->text().isEmpty());
        m_window->close();
        QCOMPARE(timer(names::kRouletteTimer)->interval(), 0);
        QVERIFY(!timer(names::kRouletteTimer)->isActive());
    }

    void endStopsEverythingAtOnce()
    {
        click(names::kShowButton);
        trigger(names::kAboutAction);
        QTRY_VERIFY(aboutWindow());
        // Gives the roulette timer a non-zero interval before quitting. Quit must still leave
        // every timer inactive.
        timer(names::kRouletteTimer)->setInterval(10);
        trigger(names::kQuitAction);
        for (const char *name : {names::kPlaceholderTimer, names::kBatchTimer, names::kRouletteTimer})
            QVERIFY2(!timer(name)->isActive(), name);
        QVERIFY(!m_window->isVisible());
        // The About window may be gone or merely hidden.
        QVERIFY(!aboutWindow() || !aboutWindow()->isVisible());
    }

    // A second About request while one is open shows no second window, and that window has no
    // parent widget.
    void aboutWindowLeavesTheMainWindowWorking()
    {
        trigger(names::kAboutAction);
        trigger(names::kAboutAction);
        QTRY_VERIFY(aboutWindow());
        int shown = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            shown += window->objectName() == names::kAboutWindow && window->isVisible();
        QCOMPARE(shown, 1);
        QVERIFY(!aboutWindow()->parentWidget());

        // The roulette spins on, and the batch still runs, behind it.
        trigger(names::kRouletteModeAction);
        QSignalSpy steps(timer(names::kRouletteTimer), &QTimer::timeout);
        click(names::kSpinButton);
        QTRY_VERIFY(steps.count() >= 5);
        click(names::kStopButton);
        trigger(names::kMultiLineModeAction);
        runBatch();
        QCOMPARE(sentenceBox()->toPlainText().count(u'\n'), 20);
        // Closing the About window takes it off screen without affecting the main window.
        aboutWindow()->close();
        QTRY_VERIFY(!aboutWindow());
    }
};

// Creates the QApplication and runs the private slots in order, with init() and cleanup() around
// each case.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

