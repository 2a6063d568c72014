#include "os/system_information.h"

#include <QProcess>

namespace velt {

bool SystemInformation::start(const QString &program)
{
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

std::optional<QString> msinfo::lookUp(const ValueReader &read, const std::function<bool(const QString &)> &isFile)
{
    if (auto path = read(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH")))
        return path; // started untested, as it is stored
    const auto folder = read(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"));
    if (!folder)
        return std::nullopt;
    // The folder as stored: a final backslash in it gives a doubled one.
    const QString program = *folder + QStringLiteral("\\MSINFO32.EXE");
    if (!isFile(program))
        return std::nullopt;
    return program;
}

} // namespace velt
