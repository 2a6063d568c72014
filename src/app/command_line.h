#pragma once

// The options both programs take, the way desktop programs take them: -h/--help and
// --version end with status 0, a wrong option or argument with one line, a pointer to
// --help and status 2. QCommandLineParser reads them, but the texts are ours: its own are
// English, and its process() ends with status 1, which the programs keep for list errors.

#include <QStringList>

#include <functional>
#include <optional>

namespace velt {

inline constexpr int kExitUsage = 2;

class CommandLine
{
public:
    // An argument that is neither --help nor --version: a command-line tool
    // refuses it; a window program (handed files by Explorer) leaves it aside.
    enum class Others { Refused, Ignored };

    // `program` names the program in messages; `usage` is the --help text.
    CommandLine(QString program, QString usage, Others others = Others::Refused);

    // Reads `arguments` (the program's name first). Returns the status to end
    // with when the program should stop: after the help, the version or an error.
    std::optional<int> handle(const QStringList &arguments);

    // What is left once the options are taken out (with Others::Ignored, as typed).
    const QStringList &positional() const { return m_positional; }

    // Where --help and --version go: standard output unless set.
    void setOutput(std::function<void(const QString &)> print) { m_print = std::move(print); }

    // Prints "<program>: <message>" and a pointer to --help; returns kExitUsage.
    int usageError(const QString &message) const;

private:
    QString m_program;
    QString m_usage;
    Others m_others;
    std::function<void(const QString &)> m_print;
    QStringList m_positional;
};

// Whether this build converts code page 932, without which no list could be
// read; when not, one line on stderr says so in the name of `program`.
bool codePage932Available(const QString &program);

// One line on stderr, in the encoding the terminal expects.
void printErrorLine(const QString &line);

} // namespace velt
