// Every list file in turn replaced by something a user (or a disk) might
// leave there: the batch and a roulette step either work or show one
// message naming the file, the screen and "velt.txt" stay as they were, and
// the very next tick after the file is fixed works again.

#include "engine/phrase_list.h"
#include "text/errors.h"
#include <QTimer>
#include "support/counting_reporter.h"
#include "support/list_dir.h"
#include "support/system_files.h"
#include "ui/main_window.h"
#include "ui/object_names.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace names = velt::names;

using velt::MainWindow;
using velt::test::CountingReporter;
using velt::test::ListDir;

namespace {

// Error code 0 in a row means the breakage does no harm: no message is expected and the screen
// shows new output.
constexpr int kWorks = 0;


} // namespace

// Puts each list file into a series of broken states in front of a real MainWindow, checking the
// batch, a roulette step, velt.txt and the recovery. saveObstacles does the same for the save
// target.
class BadInputTest : public QObject
{
    Q_OBJECT

private:
    // A folder that lasts for the whole run and holds the one 100 MB file that the cases link in.
    QTemporaryDir m_shared;
    QString m_hugeFile;

    // Returns null when no child has the name. The callers use the result directly.
    template <typename T>
    static T *find(MainWindow &window, const char *name)
    {
        return window.findChild<T *>(QLatin1StringView(name));
    }

    // Replaces `file` in the working folder by the named breakage.
    void breakFile(const ListDir &dir, const QString &file, const QString &breakage)
    {
        // The old file is removed first, so "folder" can create a directory under the same name
        // and the link is never written through.
        QFile::remove(file);
        if (breakage == "folder")
            QVERIFY(QDir().mkdir(file));
        else if (breakage == "empty")
            dir.writeBytes(file, {});
        else if (breakage == "garbage") {
            // A fixed 4096-byte pattern built by formula, so every run writes the same bytes.
            QByteArray bytes;
            for (int i = 0; i < 4096; ++i)
                bytes += char((i * 7919 + 13) % 256);
            dir.writeBytes(file, bytes);
        } else if (breakage == "100 MB")
            QVERIFY(velt::test::linkFile(m_hugeFile, file));
        else if (breakage == "NUL bytes")
            dir.writeBytes(file, QByteArray("abc\r\nd\0e\r\n", 10));
        else if (breakage == "UTF-16 without its mark")
            dir.writeBytes(file, QByteArray(reinterpret_cast<const char *>(u"今日\r\n昨日\r\n"), 12));
        else if (breakage == "invalid CP932")
            dir.writeBytes(file, "ok\r\n\x81\x20\x82\r\n");
        else if (breakage == "1 MB line")
            dir.writeBytes(file, QByteArray(1 << 20, 'x') + "\r\n");
        else if (breakage == "lone CR")
            dir.writeBytes(file, ListDir::sjis("一\r二\r三\r"));
        else
            QFAIL("unknown breakage");
    }

private slots:
    // Runs once: the huge file is costly to write, so each case links to it instead of writing its
    // own copy.
    void initTestCase()
    {
        QVERIFY(m_shared.isValid());
        // 100 MB of short lines, made once and linked in where needed.
        m_hugeFile = m_shared.filePath("huge.dat");
        QFile huge(m_hugeFile);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // 7 bytes repeated 65536 times makes a 458752-byte block.
        const QByteArray block = QByteArray("entry\r\n").repeated(1 << 16);
        // Worked: 217 blocks are just short of 100,000,000 bytes, so the loop writes 218 blocks,
        // 100,007,936 bytes in all.
        while (huge.size() < 100 * 1000 * 1000)
            QCOMPARE(huge.write(block), block.size());
    }

    // Crosses every list file with every breakage, one row per pair, each with its expected error
    // code or kWorks.
    void listFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<int>("error");

        const struct
        {
            const char *breakage;
            int error;
        } breakages[] = {
            {"folder", velt::err::kPathFileAccess}, {"empty", kWorks},
            {"garbage", velt::err::kInputPastEnd},   {"100 MB", velt::err::kSubscriptOutOfRange},
            {"NUL bytes", velt::err::kInputPastEnd}, {"UTF-16 without its mark", velt::err::kInputPastEnd},
            {"invalid CP932", velt::err::kInputPastEnd}, {"1 MB line", velt::err::kOutOfStringSpace},
            {"lone CR", kWorks},     {"named pipe", velt::err::kPathFileAccess},
        };
        // velt::kListFiles lists the list files, so a new list file gains all these rows
        // automatically.
        for (const char16_t *name : velt::kListFiles) {
            const QString file = QString::fromUtf16(name);
            for (const auto &b : breakages) {
                // Copied because one pair deviates from its breakage's usual code.
                int error = b.error;
                // An empty who list admits no pair of persons.
                if (file == "dare1.dat" && QLatin1StringView(b.breakage) == "empty")
                    error = velt::err::kInvalidCall;
                // Row names read like "dare1.dat empty", which is the pair that gets kInvalidCall.
                QTest::addRow("%s %s", qPrintable(file), b.breakage) << file << QString(b.breakage) << error;
            }
        }
    }

    // Each row goes through four stages: a good batch and a save, then the breakage, then a batch
    // and a roulette step that must fail cleanly, and finally a repaired file whose next tick must
    // work.
    void listFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, breakage);
        QFETCH(int, error);

        ListDir dir;
        dir.writeDefaultLists();
        CountingReporter reporter;
        MainWindow window(&reporter);
        window.show();
        // The window shows its opening text once it is ready. Looking the controls up before then
        // could find them in a state that is still changing.
        QTRY_COMPARE(find<QPlainTextEdit>(window, names::kSentenceBox)->toPlainText(), QStringLiteral("もぬ"));
        auto *box = find<QPlainTextEdit>(window, names::kSentenceBox);
        auto *label = find<QLabel>(window, names::kRouletteLabel);
        auto *batchTimer = find<QTimer>(window, names::kBatchTimer);
        auto *rouletteTimer = find<QTimer>(window, names::kRouletteTimer);

        // Something on screen and on disk worth keeping.
        QSignalSpy batches(batchTimer, &QTimer::timeout);
        // One good batch gives known contents in the box, and the save gives known contents in
        // velt.txt.
        find<QPushButton>(window, names::kShowButton)->click();
        QTRY_COMPARE(batches.count(), 1);
        find<QAction>(window, names::kSaveAction)->trigger();
        const QByteArray saved = ListDir::readBytes("velt.txt");
        const QString lines = box->toPlainText();
        // Each of the 20 lines ends in a newline, so the count equals the line count.
        QCOMPARE(lines.count(u'\n'), 20);

        // A named pipe cannot be made on every system, so that breakage is set up here and skipped
        // where it is unsupported.
        if (breakage == "named pipe") {
            // Never waited on: a pipe with no writer would block its reader.
            QFile::remove(file);
            if (!velt::test::makeNamedPipe(file))
                QSKIP("this system has no named pipes in a folder");
        } else {
            breakFile(dir, file, breakage);
        }

        // The batch.
        QElapsedTimer clock;
        clock.start();
        find<QPushButton>(window, names::kShowButton)->click();
        // Up to 30 seconds, because reading the huge file takes a long time.
        QTRY_COMPARE_WITH_TIMEOUT(batches.count(), 2, 30000);
        qInfo("batch took %lld ms", clock.elapsed());
        if (error == kWorks) {
            QCOMPARE(reporter.messages.size(), 0);
            QCOMPARE(box->toPlainText().count(u'\n'), 20);
        } else {
            QCOMPARE(reporter.messages.size(), 1);
            // The message must quote the error code in single quotes and name the file. Worked:
            // code 5 must appear as '5'.
            QVERIFY2(reporter.messages.last().contains(QStringLiteral("'%1'").arg(error)), qPrintable(reporter.messages.last()));
            QVERIFY2(reporter.messages.last().contains(file), qPrintable(reporter.messages.last()));
            // A failed batch leaves the box exactly as it was.
            QCOMPARE(box->toPlainText(), lines);
        }
        // Whether the batch succeeds or fails, the batch timer is left idle.
        QCOMPARE(batchTimer->interval(), 0);

        // A roulette step.
        find<QAction>(window, names::kRouletteModeAction)->trigger();
        // Spied on before the click so the counts start at zero for this step.
        QSignalSpy steps(rouletteTimer, &QTimer::timeout);
        const QString before = label->text();
        const int messages = reporter.messages.size();
        clock.restart();
        find<QPushButton>(window, names::kSpinButton)->click();
        // With a harmless breakage the roulette keeps stepping until it is stopped, and the label
        // then holds a sentence.
        if (error == kWorks) {
            QTRY_VERIFY(steps.count() >= 2);
            find<QPushButton>(window, names::kStopButton)->click();
            QVERIFY(!label->text().isEmpty());
        } else {
            // A failing step must report once, stop its timer, fire only that one step and leave
            // the label untouched.
            QTRY_COMPARE_WITH_TIMEOUT(reporter.messages.size(), messages + 1, 30000);
            qInfo("step took %lld ms", clock.elapsed());
            QCOMPARE(rouletteTimer->interval(), 0);
            // Gives a timer that wrongly kept running the chance to fire again before the count is
            // checked.
            QTest::qWait(30);
            QCOMPARE(steps.count(), 1);
            QCOMPARE(label->text(), before);
            QVERIFY(reporter.messages.last().contains(file));
        }
        // A failing batch or step never touches the saved file.
        QCOMPARE(ListDir::readBytes("velt.txt"), saved);

        // Fixed: the very next tick works. (Removed first: writing through
        // the link would truncate the shared 100 MB file.)
        QFile::remove(file);
        // Only undoes the "folder" breakage. For any other breakage nothing is there and rmdir has
        // no effect.
        QDir().rmdir(file);
        dir.writeDefaultLists();
        const int settled = reporter.messages.size();
        // One step after the repair must work with no new message, so no failure state outlives
        // the bad file.
        find<QPushButton>(window, names::kNextButton)->click();
        QTRY_COMPARE(rouletteTimer->interval(), 0);
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(reporter.messages.size(), settled);
    }

    // Each row pairs an obstacle with a fragment the message must contain to explain it.
    void saveObstacles_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("velt.txt is a folder") << "folder" << "同じ名前のフォルダ";
        QTest::newRow("missing, in a folder that takes no new file") << "closed-missing" << "新しいファイルを作る許可";
        // Writable, but never written in place: a failure half-way would
        // cost the old text.
        QTest::newRow("writable, in a folder that takes no new file") << "closed-writable" << "新しいファイルを作る許可";
    }

    // Saves from a "work" subfolder into which the lists have been copied. Only there can the
    // folder be made to refuse new files without the lists being affected.
    void saveObstacles()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        ListDir dir;
        QDir().mkdir("work");
        QDir::setCurrent("work");
        dir.writeDefaultLists();
        for (const char16_t *name : velt::kListFiles)
            QFile::copy(dir.path() + "/" + QString::fromUtf16(name), QString::fromUtf16(name));
        if (obstacle == "folder")
            QVERIFY(QDir().mkdir("velt.txt"));
        const QByteArray old = "old\r\n";
        // Only this row has an older velt.txt whose contents must survive.
        if (obstacle == "closed-writable")
            dir.writeBytes("work/velt.txt", old);
        // Held in an optional so it can be set up only for the "closed" rows and lifted on demand.
        std::optional<velt::test::FolderRefusingNewFiles> closed;
        if (obstacle.startsWith("closed")) {
            closed.emplace(dir.path() + "/work");
            // Where the system offers no way to refuse new files, the row is skipped.
            if (!closed->active())
                QSKIP("this system gives no folder that takes no new file");
        }
        CountingReporter reporter;
        MainWindow window(&reporter);
        window.show();
        QTRY_COMPARE(find<QPlainTextEdit>(window, names::kSentenceBox)->toPlainText(), QStringLiteral("もぬ"));
        find<QAction>(window, names::kSaveAction)->trigger();
        // The folder takes new files again before the checks and before the later batch.
        closed.reset();
        QCOMPARE(reporter.messages.size(), 1);
        const QString message = reporter.messages.first();
        QVERIFY2(message.contains("velt.txt") && message.contains(reason), qPrintable(message));
        // The extra sentence about the old file appears only when an old velt.txt existed to be
        // kept.
        QCOMPARE(message.contains("そのまま残っています"), obstacle == "closed-writable");
        if (obstacle == "closed-writable")
            QCOMPARE(ListDir::readBytes("velt.txt"), old);
        // The window goes on working after the message.
        find<QPushButton>(window, names::kShowButton)->click();
        // After the message the window still runs a full batch of 20 lines.
        QTRY_COMPARE(find<QPlainTextEdit>(window, names::kSentenceBox)->toPlainText().count(u'\n'), 20);
    }
};

// Creates the QApplication and runs the private slots in order, returning the failure count.
QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"

