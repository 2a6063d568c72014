// Whether velt may open its window: the variables through which X11,
// Wayland and Qt's own platform choice are found.

#include "os/process.h"

#include <QTest>

#include <optional>

class DisplayCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void missingDisplay_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("reachable");
        // "-" leaves the variable unset.
        QTest::newRow("nothing set") << QByteArray("-") << QByteArray("-") << QByteArray("-") << false;
        QTest::newRow("DISPLAY empty") << QByteArray("") << QByteArray("-") << QByteArray("-") << false;
        // Any non-empty DISPLAY counts as an X11 display.
        QTest::newRow("X11") << QByteArray(":0") << QByteArray("-") << QByteArray("-") << true;
        // Wayland alone is enough, without DISPLAY.
        QTest::newRow("Wayland only") << QByteArray("-") << QByteArray("wayland-0") << QByteArray("-") << true;
        // A platform chosen through QT_QPA_PLATFORM, such as offscreen, needs no display at all.
        QTest::newRow("platform chosen") << QByteArray("-") << QByteArray("-") << QByteArray("offscreen") << true;
    }

    // Sets or unsets the three variables for the row, asks missingDisplay, and restores all three
    // before any check. A failing QCOMPARE returns at once, and restoring first keeps the next row
    // and test from inheriting this row's environment.
    void missingDisplay()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, platform);
        QFETCH(bool, reachable);
        const char *names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        const QByteArray values[] = {display, wayland, platform};
        // Holds nullopt for a variable that was unset, so restoring unsets it rather than leaving
        // it set to empty.
        std::optional<QByteArray> saved[3];
        for (int i = 0; i < 3; ++i) {
            if (qEnvironmentVariableIsSet(names[i]))
                saved[i] = qgetenv(names[i]);
            if (values[i] == "-")
                qunsetenv(names[i]);
            else
                qputenv(names[i], values[i]);
        }
        const QString problem = velt::missingDisplay();
        for (int i = 0; i < 3; ++i) {
            if (saved[i])
                qputenv(names[i], *saved[i]);
            else
                qunsetenv(names[i]);
        }
        QCOMPARE(problem.isEmpty(), reachable);
        if (!reachable)
            QVERIFY2(problem.startsWith("velt: ") && problem.contains("xvfb-run velt"), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "display_check_unix_test.moc"
