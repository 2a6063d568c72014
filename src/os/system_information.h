#pragma once

// The system-information program the About window starts. Windows finds MSINFO32.EXE in
// its registry (msinfo::lookUp, written against a value reader so that it is tested
// anywhere); elsewhere it is the first of the desktop's programs on the search path.

#include <QString>

#include <functional>
#include <optional>

namespace velt {

class SystemInformation
{
public:
    virtual ~SystemInformation() = default;

    // The program, or nothing when this system offers none; it may still fail to start.
    virtual std::optional<QString> locate() = 0;

    // Starts `program`, with no arguments, without waiting for it; the path is
    // never split at its spaces nor handed to a shell. False when it did not start.
    virtual bool start(const QString &program);

    static SystemInformation &native();
};

namespace msinfo {

// One value below HKEY_LOCAL_MACHINE as text (a number in decimal digits),
// or nothing when the key or the value is missing or may not be read.
using ValueReader = std::function<std::optional<QString>(const QString &keyPath, const QString &valueName)>;

// The "PATH" value of ...\Shared Tools\MSINFO, as stored; failing that,
// "MSINFO32.EXE" in the folder the "MSINFO" value of ...\Shared Tools Location
// names, if `isFile` says it is there. An error the reader raises passes on.
std::optional<QString> lookUp(const ValueReader &read, const std::function<bool(const QString &)> &isFile);

} // namespace msinfo
} // namespace velt
