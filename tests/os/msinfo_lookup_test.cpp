// How Windows finds MSINFO32.EXE, against an in-memory registry that stands
// in for the machine's.

#include "os/system_information.h"

#include <QMap>
#include <QSet>
#include <QTest>

#include <stdexcept>

using velt::msinfo::lookUp;

namespace {

// The first key read: its value PATH, when present, is the answer as it stands.
const QString kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Read only when the first key gives no PATH; its value MSINFO names a folder to look in.
const QString kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// Values under HKEY_LOCAL_MACHINE by key and name (a key that refuses to be
// read has none), and the files that exist.
struct FakeMachine
{
    // A key or name absent here reads as missing, as an unreadable key would.
    QMap<QString, QMap<QString, QString>> values;
    QSet<QString> files;
    // Both logs let each row check which reads and file tests happened and in what order.
    QStringList keysRead; // in order
    QStringList filesTested;

    std::optional<QString> found()
    {
        return lookUp(
            [this](const QString &key, const QString &name) -> std::optional<QString> {
                keysRead << key;
                // value() on a missing key returns an empty map without inserting it, so the
                // lookup is only logged.
                if (!values.value(key).contains(name))
                    return std::nullopt;
                return values[key][name];
            },
            [this](const QString &path) {
                filesTested << path;
                return files.contains(path);
            });
    }
};

using Setup = std::function<void(FakeMachine &)>;

} // namespace

Q_DECLARE_METATYPE(Setup)

class MsinfoLookupTest : public QObject
{
    Q_OBJECT

private slots:
    void lookUpOrder_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("program"); // "-" for none
        QTest::addColumn<QStringList>("keysRead");
        QTest::addColumn<QStringList>("filesTested");

        const QString tool = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
        const QString folder = "C:\\WINDOWS\\SYSTEM32";
        const QString inFolder = "C:\\WINDOWS\\SYSTEM32\\MSINFO32.EXE";
        const QStringList both = {kMsinfoKey, kLocationKey};
        // Gives the second key a folder that does hold the program, so the rows can show when the
        // folder is never reached.
        const auto programInFolder = [=](FakeMachine &machine) {
            machine.values[kLocationKey]["MSINFO"] = folder;
            machine.files << inFolder;
        };

        // A PATH value ends the lookup: the second key is not read and no file is tested.
        QTest::newRow("PATH, taken untested before the folder") << Setup([=](FakeMachine &machine) {
            machine.values[kMsinfoKey]["PATH"] = tool;
            programInFolder(machine);
        }) << tool << QStringList{kMsinfoKey} << QStringList();
        QTest::newRow("PATH naming nothing is still taken") << Setup([=](FakeMachine &machine) {
            machine.values[kMsinfoKey]["PATH"] = "C:\\nowhere.exe";
            programInFolder(machine);
        }) << "C:\\nowhere.exe" << QStringList{kMsinfoKey} << QStringList();
        // An empty PATH value is present and therefore returned, not treated as missing.
        QTest::newRow("empty PATH: found, empty") << Setup([=](FakeMachine &machine) {
            machine.values[kMsinfoKey]["PATH"] = "";
            programInFolder(machine);
        }) << "" << QStringList{kMsinfoKey} << QStringList();
        // Without PATH, the file name is appended to the folder and tested before it is returned.
        QTest::newRow("no PATH value, program in the folder") << Setup([=](FakeMachine &machine) {
            machine.values[kMsinfoKey]["OTHER"] = tool;
            programInFolder(machine);
        }) << inFolder << both << QStringList{inFolder};
        // The join adds a backslash whatever the folder ends with, so a folder ending in one gives
        // a doubled separator.
        QTest::newRow("folder with a final backslash doubles it") << Setup([=](FakeMachine &machine) {
            machine.values[kLocationKey]["MSINFO"] = folder + "\\";
            machine.files << "C:\\WINDOWS\\SYSTEM32\\\\MSINFO32.EXE";
        }) << "C:\\WINDOWS\\SYSTEM32\\\\MSINFO32.EXE" << both << QStringList{"C:\\WINDOWS\\SYSTEM32\\\\MSINFO32.EXE"};
        // The second key is read and its file tested, but a missing file gives no result.
        QTest::newRow("folder without the program") << Setup([=](FakeMachine &machine) {
            machine.values[kLocationKey]["MSINFO"] = folder;
        }) << "-" << both << QStringList{inFolder};
        // Without the folder value nothing is tested.
        QTest::newRow("both missing") << Setup([](FakeMachine &) {}) << "-" << both << QStringList();
    }

    void lookUpOrder()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, program);
        QFETCH(QStringList, keysRead);
        QFETCH(QStringList, filesTested);
        FakeMachine machine;
        setup(machine);
        // Maps "no program" to "-" so one column can hold both outcomes.
        QCOMPARE(machine.found().value_or("-"), program);
        QCOMPARE(machine.keysRead, keysRead);
        QCOMPARE(machine.filesTested, filesTested);
    }

    // The About window answers an error anywhere in the lookup with its one
    // message; the lookup itself neither swallows one nor tries on.
    void anErrorIsPassedOn()
    {
        // Counts reads, so the test shows the lookup stops at the first throw and does not go on
        // to the second key.
        int reads = 0;
        const auto failing = [&](const QString &, const QString &) -> std::optional<QString> {
            ++reads;
            throw std::runtime_error("registry");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lookUp(failing, [](const QString &) { return true; }));
        QCOMPARE(reads, 1);
    }
};

QTEST_GUILESS_MAIN(MsinfoLookupTest)
#include "msinfo_lookup_test.moc"
