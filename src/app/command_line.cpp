/*
 * Reads the two standard options for both programs and reports mistakes in Japanese on stderr.
 * handle() runs QCommandLineParser without letting it end the process. It then either keeps every
 * argument except the option spellings (Others::Ignored) or turns a parse failure into
 * usageError(), naming the option the way the user typed it through asTyped(). Help or version
 * text goes to the print callback when one is set, else to stdout. usageError() prints two lines
 * and returns status 2.
 */
#include "app/command_line.h"

#include "os/process.h"
#include "text/cp932.h"
#include "version.h"

#include <QCommandLineParser>

#include <cstdio>

namespace velt {
namespace {

// The parser names a wrong option bare; the user sees it as typed ("-x", "--help=1").
QString asTyped(const QStringList &arguments, const QString &name)
{
    // Skips the program name and stops at "--", after which nothing is an option.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        // Compares what follows the dashes, up to the first '=': "--help=1" gives "help", and "-x"
        // gives "x".
        if (argument.startsWith(u'-') && argument.mid(dashes).section(u'=', 0, 0) == name)
            return argument;
    }
    // When no argument matches, a one-letter name gets one dash ("x" becomes "-x") and a longer
    // name gets two.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

bool codePage932Available(const QString &program)
{
    if (cp932::available())
        return true;
    printErrorLine(program + QStringLiteral(": この VELT は Shift_JIS（コードページ 932）を変換できないため、リストを読めません。"
                                            "ICU 付きの Qt で作り直すか、VELT のパッケージを入れ直してください。"));
    return false;
}

void printErrorLine(const QString &line)
{
    writeText(stderr, line + u'\n');
}

CommandLine::CommandLine(QString program, QString usage, Others others)
    : m_program(std::move(program))
    , m_usage(std::move(usage))
    , m_others(others)
{
}

std::optional<int> CommandLine::handle(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-help" means --help too, and "-12" is one wrong option, not "-1" and "-2".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    // The result counts only when other arguments are refused; with Others::Ignored a wrong option
    // is kept as a positional argument instead.
    const bool understood = parser.parse(arguments);
    if (m_others == Others::Ignored) {
        // Every argument as typed but the two options, which after "--" are plain too.
        bool optionsEnded = false;
        // Only the first "--" is dropped: for "velt -x -- --help" the list is "-x", "--help".
        for (const QString &argument : arguments.mid(1)) {
            if (!optionsEnded && argument == QLatin1String("--"))
                optionsEnded = true;
            else if (optionsEnded
                     || !QStringList{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-help"),
                                     QStringLiteral("--version"), QStringLiteral("-version")}
                             .contains(argument))
                m_positional << argument;
        }
    } else if (!understood) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("不明なオプション「%1」です。").arg(asTyped(arguments, unknown.first())));
        // Neither option takes a value, so this is "--help=…" or "--version=…".
        const QString name = parser.isSet(help) ? QStringLiteral("help") : QStringLiteral("version");
        return usageError(QStringLiteral("オプション「%1」には値を付けられません。").arg(asTyped(arguments, name)));
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        // With both options given, help wins; the version line is the program name, a space and
        // the version text.
        const QString text = parser.isSet(help) ? m_usage : m_program + u' ' + QLatin1String(version::kText) + u'\n';
        // When a callback is set, the status is always 0.
        if (m_print) {
            m_print(text);
            return 0;
        }
        // Status 1 when writing or flushing standard output fails.
        return writeText(stdout, text) && std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The parser's list leaves out the options and keeps whatever follows "--".
    if (m_others == Others::Refused)
        m_positional = parser.positionalArguments();
    return std::nullopt;
}

int CommandLine::usageError(const QString &message) const
{
    printErrorLine(m_program + QStringLiteral(": ") + message);
    printErrorLine(QStringLiteral("詳しくは %1 --help を見てください。").arg(m_program));
    return kExitUsage;
}

} // namespace velt
