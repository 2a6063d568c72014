// Saving velt.txt and reading the lists while the system fails one call:
// every call the save or the reading makes, in turn, with each of the
// errors a disk gives (EIO, ENOSPC, EDQUOT) and with EINTR. The calls are
// the C library's, which this test program defines over it, so that Qt's
// own calls fail too.

#include "engine/phrase_list.h"
#include "support/list_dir.h"
#include "text/errors.h"
#include "text/line_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>

using velt::test::ListDir;

namespace {

// While armed: counts the calls by name, and fails the `nth` call of
// `failing` with `error`.
struct Injection
{
    bool armed = false;
    std::map<std::string, int> calls;
    std::string failing;
    int nth = 0;
    int error = 0;
    bool failed = false;

    bool fails(const char *name)
    {
        if (!armed)
            return false;
        if (++calls[name] != nth || failing != name)
            return false;
        failed = true;
        errno = error;
        return true;
    }
} injection;

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The calls a save or a reading may make. Each fails when its turn comes
// and otherwise does what the C library does.
#define VELT_INTERCEPT(ret, name, params, args, ...)                                                                   \
    extern "C" ret name params __VA_ARGS__                                                                             \
    {                                                                                                                  \
        static const auto real = next<ret(*) params>(#name);                                                           \
        if (injection.fails(#name))                                                                                    \
            return -1;                                                                                                 \
        return real args;                                                                                              \
    }
VELT_INTERCEPT(ssize_t, write, (int fd, const void *b, size_t n), (fd, b, n))
VELT_INTERCEPT(ssize_t, read, (int fd, void *b, size_t n), (fd, b, n))
VELT_INTERCEPT(int, fsync, (int fd), (fd))
VELT_INTERCEPT(int, fdatasync, (int fd), (fd))
VELT_INTERCEPT(int, close, (int fd), (fd))
VELT_INTERCEPT(int, rename, (const char *a, const char *b), (a, b), noexcept)
VELT_INTERCEPT(int, renameat, (int d, const char *a, int e, const char *b), (d, a, e, b), noexcept)
VELT_INTERCEPT(int, renameat2, (int d, const char *a, int e, const char *b, unsigned f), (d, a, e, b, f), noexcept)
VELT_INTERCEPT(int, linkat, (int d, const char *a, int e, const char *b, int f), (d, a, e, b, f), noexcept)
VELT_INTERCEPT(int, unlink, (const char *a), (a), noexcept)
VELT_INTERCEPT(int, fchmod, (int fd, mode_t m), (fd, m), noexcept)
VELT_INTERCEPT(int, chmod, (const char *a, mode_t m), (a, m), noexcept)
VELT_INTERCEPT(int, stat, (const char *a, struct stat *s), (a, s), noexcept)
VELT_INTERCEPT(int, lstat, (const char *a, struct stat *s), (a, s), noexcept)
VELT_INTERCEPT(int, fstat, (int fd, struct stat *s), (fd, s), noexcept)
VELT_INTERCEPT(int, statx, (int d, const char *a, int f, unsigned m, struct statx *s), (d, a, f, m, s), noexcept)
VELT_INTERCEPT(int, access, (const char *a, int m), (a, m), noexcept)
VELT_INTERCEPT(int, ftruncate, (int fd, off_t n), (fd, n), noexcept)
#define VELT_INTERCEPT_OPEN(name, params, args)                                                                       \
    extern "C" int name params                                                                                         \
    {                                                                                                                  \
        static const auto real = next<int (*)(int, const char *, int, ...)>("openat");                                 \
        va_list rest;                                                                                                  \
        va_start(rest, flags);                                                                                         \
        const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;         \
        va_end(rest);                                                                                                  \
        if (injection.fails(#name))                                                                                    \
            return -1;                                                                                                 \
        return real args;                                                                                              \
    }
VELT_INTERCEPT_OPEN(open, (const char *path, int flags, ...), (AT_FDCWD, path, flags, mode))
VELT_INTERCEPT_OPEN(open64, (const char *path, int flags, ...), (AT_FDCWD, path, flags, mode))
VELT_INTERCEPT_OPEN(openat, (int dir, const char *path, int flags, ...), (dir, path, flags, mode))
VELT_INTERCEPT_OPEN(openat64, (int dir, const char *path, int flags, ...), (dir, path, flags, mode))

namespace {

// What an armed run left: the calls it made, and its error, if any.
struct Run
{
    std::map<std::string, int> calls;
    std::optional<velt::RuntimeError> error;
};

template <typename Work>
Run runArmed(const std::string &failing, int nth, int error, Work &&work)
{
    injection = Injection{true, {}, failing, nth, error, false};
    Run run;
    try {
        work();
    } catch (const velt::RuntimeError &raised) {
        run.error = raised;
    }
    injection.armed = false;
    run.calls = injection.calls;
    return run;
}

const QByteArray kOld = "old\r\n";
const QByteArray kNew = "\x82\xE0\x82\xCA\r\n"; // もぬ

} // namespace

class SystemCallFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void save_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason"); // what the message says of it
        QTest::newRow("EIO") << EIO << "ディスクの読み書きに失敗しました";
        QTest::newRow("ENOSPC") << ENOSPC << "ディスクがいっぱいです";
        QTest::newRow("EDQUOT") << EDQUOT << "クォータ";
        QTest::newRow("EINTR") << EINTR << QString(); // tried again, never told
    }

    // Whatever call fails: velt.txt is the old file or the new one, never
    // a mix, with its permissions; nothing else is left in the folder; the
    // message is given exactly when the old file stayed, and says why.
    void save()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        ListDir dir;
        const auto save = [] { velt::writeLineFile("velt.txt", QString::fromUtf16(u"もぬ")); };
        const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        dir.writeBytes("velt.txt", kOld);
        QVERIFY(QFile::setPermissions("velt.txt", perms));
        const Run counting = runArmed({}, 0, 0, save);
        QVERIFY(!counting.error);
        QVERIFY2(counting.calls.count("write") && counting.calls.count("rename"), "no write or rename seen");
        int failures = 0;
        for (const auto &[name, count] : counting.calls) {
            for (int nth = 1; nth <= count; ++nth) {
                dir.writeBytes("velt.txt", kOld);
                QVERIFY(QFile::setPermissions("velt.txt", perms));
                const Run run = runArmed(name, nth, error, save);
                const QString where = QStringLiteral("%1 #%2").arg(QString::fromStdString(name)).arg(nth);
                failures += run.error.has_value();
                QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                         QStringList{"velt.txt"});
                // Owner, group and others; not what Qt works out for this user.
                QCOMPARE(QFileInfo("velt.txt").permissions() & 0x7077, perms);
                if (!run.error) {
                    QVERIFY2(ListDir::readBytes("velt.txt") == kNew, qPrintable(where));
                    continue;
                }
                const QString message = run.error->message();
                QVERIFY2(error != EINTR, qPrintable(where + ": " + message));
                QCOMPARE(ListDir::readBytes("velt.txt"), kOld);
                QVERIFY2(message.startsWith("「velt.txt」に保存できません。") && message.contains(reason),
                         qPrintable(where + ": " + message));
            }
        }
        // Some of the calls must have mattered, or nothing was tested.
        QVERIFY(error == EINTR || failures > 0);
    }

    void readLists_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("number"); // the error raised; 0 for none
        QTest::newRow("open, EIO") << "open" << EIO << velt::err::kPathFileAccess;
        QTest::newRow("read, EIO") << "read" << EIO << velt::err::kDeviceIo;
        QTest::newRow("fstat, EIO") << "fstat" << EIO << velt::err::kPathFileAccess;
        QTest::newRow("open, EINTR") << "open" << EINTR << 0;
        QTest::newRow("read, EINTR") << "read" << EINTR << 0;
    }

    // Each of the five lists in turn: the error names the list, and the
    // next reading, with the system well again, reads them all.
    void readLists()
    {
        QFETCH(QString, call);
        QFETCH(int, error);
        QFETCH(int, number);
        ListDir dir;
        dir.writeDefaultLists();
        // The five lists are alike: each takes a fifth of the calls.
        const Run counting = runArmed({}, 0, 0, [] { velt::loadPhraseBank(); });
        const int perList = counting.calls.count(call.toStdString()) ? counting.calls.at(call.toStdString()) / 5 : 0;
        QVERIFY(perList > 0);
        for (int list = 0; list < 5; ++list) {
            const QString name = QString::fromUtf16(velt::kListFiles[list]);
            const int nth = list * perList + 1;
            const Run run = runArmed(call.toStdString(), nth, error, [] { velt::loadPhraseBank(); });
            QCOMPARE(run.error ? run.error->number() : 0, number);
            if (run.error)
                QVERIFY2(run.error->message().contains("「" + name + "」"), qPrintable(run.error->message()));
            QCOMPARE(velt::loadPhraseBank().who.count(), 3);
        }
    }
};

QTEST_GUILESS_MAIN(SystemCallFailureTest)
#include "system_call_failure_test.moc"
