/*
 * Runs the velt-print program named by the VELT_PRINT environment variable as a child process and
 * checks its three kinds of answer. A count prints that many sentences, compared with a fixed
 * table. Help and version go to stdout with status 0. Wrong arguments or unreadable lists give
 * status 2 or 1, nothing on stdout and one named line on stderr. Each test creates a ListDir first
 * and writes the default lists into it where the run needs them.
 */
#include "support/first_sentences.h"
#include "support/list_dir.h"
#include "support/program_run.h"
#include "support/system_files.h"
#include "version.h"

#include <QMap>
#include <QTest>

using velt::test::ListDir;

namespace {

// Unlike the window program's runs, the environment is passed on unchanged; output, when given, is
// where the program's stdout goes, which the full-disk row sets to /dev/full.
velt::test::ProgramRun runPrint(const QStringList &args, const QString &output = {})
{
    return velt::test::runProgram(qEnvironmentVariable("VELT_PRINT"), args, QProcessEnvironment::systemEnvironment(),
                                  output);
}

} // namespace

using Lines = QMap<int, QString>;

class VeltPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFile::exists(qEnvironmentVariable("VELT_PRINT")), "VELT_PRINT not set"); }

    void printsWhatAFreshBatchWouldShow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("count");
        // Lines past the first forty, by number, written out (checked against
        // a model of the generator in another language when first written).
        QTest::addColumn<Lines>("further");
        QTest::newRow("default count") << QStringList{} << 20 << Lines();
        QTest::newRow("one") << QStringList{"1"} << 1 << Lines();
        QTest::newRow("the maximum") << QStringList{"2000"} << 2000
                                     << Lines{{1000, "今日、花子と次郎が駅で踊った"},
                                                           {1999, "今日、太郎と次郎が駅で歌った"},
                                                           {2000, "昨日、花子と次郎が公園で踊った"}};
    }

    void printsWhatAFreshBatchWouldShow()
    {
        QFETCH(QStringList, args);
        QFETCH(int, count);
        QFETCH(Lines, further);
        ListDir dir;
        dir.writeDefaultLists();
        const velt::test::ProgramRun run = runPrint(args);
        QCOMPARE(run.exitCode, 0);
        // Lines must end in a bare LF, with no CR anywhere, including after the last line.
        QVERIFY(run.out.endsWith('\n') && !run.out.contains('\r'));
        // Dropping the final newline first keeps split from adding an empty entry: "a\nb\n"
        // becomes "a\nb" and then two lines, so the size check equals count.
        const QStringList lines = QString::fromUtf8(run.out.chopped(1)).split(u'\n');
        QCOMPARE(lines.size(), count);
        // mid clips to the length of each list, so the "one" row compares a single line on each
        // side and the others compare up to forty.
        QCOMPARE(lines.mid(0, 40), velt::test::kFirstSentences.mid(0, count));
        // Keys are line numbers counted from 1, hence key - 1 as the index.
        for (auto line = further.cbegin(); line != further.cend(); ++line)
            QCOMPARE(lines.at(line.key() - 1), line.value());
    }

    // Answered before any list is read, so an empty folder does not matter.
    void optionsAnswerOnStdout_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("startsWith");
        QTest::addColumn<QByteArray>("mentions");
        const QByteArray usage("使い方: velt-print");
        QTest::newRow("--help") << QStringList{"--help"} << usage << QByteArray("--version");
        QTest::newRow("-h") << QStringList{"-h"} << usage << QByteArray("--version");
        // The help text comes even though 5000 alone would be rejected as too many.
        QTest::newRow("help wins over a count") << QStringList{"--help", "5000"} << usage << QByteArray("--version");
        QTest::newRow("--version") << QStringList{"--version"}
                                   << QByteArray("velt-print ") + velt::version::kText + '\n' << QByteArray();
    }

    void optionsAnswerOnStdout()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, startsWith);
        QFETCH(QByteArray, mentions);
        // No lists are written: the answer must not need them.
        ListDir dir;
        const velt::test::ProgramRun run = runPrint(args);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.startsWith(startsWith), run.out.constData());
        QVERIFY2(run.out.contains(mentions), run.out.constData());
        // Only the version row has nothing to mention, and its output must be exactly the one
        // version line.
        if (mentions.isEmpty())
            QCOMPARE(run.out, startsWith);
    }

    // Status 2 for what the user typed wrong, 1 for the lists; either way one
    // line that names the culprit, and for a usage error the pointer to --help.
    void failuresSayWhyOnStderrOnly_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("obstacle"); // a list removed (or made a named pipe), or the file output goes to
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("zero") << QStringList{"0"} << "" << 2 << "「0」";
        QTest::newRow("too many") << QStringList{"2001"} << "" << 2 << "「2001」";
        QTest::newRow("not a number") << QStringList{"abc"} << "" << 2 << "「abc」";
        // After "--", "-5" is read as the count, not as an option, and is then refused as a count.
        QTest::newRow("negative after --") << QStringList{"--", "-5"} << "" << 2 << "「-5」";
        QTest::newRow("two arguments") << QStringList{"1", "2"} << "" << 2 << "引数が多すぎます";
        QTest::newRow("unknown long option") << QStringList{"--count=3"} << "" << 2 << "「--count=3」";
        QTest::newRow("unknown short option") << QStringList{"-n", "3"} << "" << 2 << "「-n」";
        QTest::newRow("value after --version") << QStringList{"--version=1"} << "" << 2 << "「--version=1」";
        // Here obstacle names a list that is deleted before the run; status 1 and the file's name
        // are expected.
        QTest::newRow("missing list") << QStringList{} << "nani.dat" << 1 << "nani.dat";
        QTest::newRow("missing list, count given") << QStringList{"5"} << "itu.dat" << 1 << "itu.dat";
        // Refused at once, never waited on: nothing writes to the pipe.
        QTest::newRow("list is a named pipe") << QStringList{} << "pipe:doko.dat" << 1 << "doko.dat";
        // Written to a full disk: said, not swallowed.
        QTest::newRow("output to a full disk") << QStringList{"2000"} << "/dev/full" << 1 << "ディスクがいっぱい";
    }

    void failuresSayWhyOnStderrOnly()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, obstacle);
        QFETCH(int, exitCode);
        QFETCH(QString, mentions);
        ListDir dir;
        dir.writeDefaultLists();
        // /dev/full is where output goes, not a list, so it is never removed.
        const bool full = obstacle == "/dev/full";
        if (full && !QFile::exists(obstacle))
            QSKIP("this system has no /dev/full");
        // "pipe:doko.dat" gives "doko.dat", which is removed and then replaced by a named pipe;
        // for a plain name removed equals obstacle and no pipe is made; an empty obstacle removes
        // nothing.
        const QString removed = obstacle.startsWith("pipe:") ? obstacle.sliced(5) : obstacle;
        if (!removed.isEmpty() && !full)
            QVERIFY(QFile::remove(removed));
        if (removed != obstacle && !velt::test::makeNamedPipe(removed))
            QSKIP("this system has no named pipes in a folder");
        const velt::test::ProgramRun run = runPrint(args, full ? obstacle : QString());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        QStringList lines = run.err.split(u'\n');
        // stderr must end with a newline, which leaves an empty last entry after the split.
        QCOMPARE(lines.takeLast(), QString());
        QVERIFY2(lines.first().startsWith("velt-print: ") && lines.first().contains(mentions), qPrintable(run.err));
        const QStringList hint{"詳しくは velt-print --help を見てください。"};
        // A usage error (status 2) adds exactly the --help hint as a second line; a list failure
        // (status 1) adds nothing.
        QCOMPARE(lines.mid(1), exitCode == 2 ? hint : QStringList());
    }
};

QTEST_GUILESS_MAIN(VeltPrintTest)
#include "velt_print_test.moc"
