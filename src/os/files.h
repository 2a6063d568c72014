#pragma once

// The floor under the text files: opening a list without ever waiting on
// it, looking at a file so that a failed look is told from nothing there,
// and what the system answered when a file operation failed, sorted by what
// the user can do about it. Each system's calls are in its own file
// (files_posix.cpp, files_win.cpp), chosen by CMake.

#include <QFileDevice>
#include <QString>

#include <optional>

class QFile;

namespace velt {

struct SystemError
{
    enum Kind {
        NotFound,      // the file, or the folder on its way
        NoPermission,  // the user may not read, write or create there
        ReadOnlyMedia, // a read-only disk or mount
        DiskFull,
        Quota,         // the user's share of the disk is used up
        InUse,         // another program holds the file
        DeviceError,   // the disk or the network failed
        TooLarge,      // a size limit of the system or the file system
        BrokenPipe,    // the reader of a pipe went away
        Interrupted,   // a signal came in: worth trying again
        Other,
    };

    Kind kind = Other;
    QString systemText;

    // A C library errno value, on every system.
    static SystemError fromErrno(int code);
    // The error of this thread's last system call: errno on POSIX systems,
    // GetLastError() on Windows.
    static SystemError last();
};

// One Japanese sentence or two for the causes whose remedy is the same
// whatever was being done (a full disk, a quota, a failing disk, a file in
// use, a size limit); for any other cause, a sentence that carries the
// system's own words. Callers word the causes whose remedy depends on what
// they were doing (a missing file, a permission) themselves.
QString describeSystemError(const SystemError &error);

// The working folder, as a message names it: with native separators, and
// even once it was deleted under the program (where the system still says
// where it was).
QString workingFolderName();

enum class FileKind { Regular, Folder, Pipe, Socket, Device };

struct OpenResult
{
    std::optional<SystemError> error; // set when nothing could be opened
    FileKind kind = FileKind::Regular;
};

// Opens `fileName` for reading without waiting, whatever it is (a named
// pipe with no writer, a device), and decides on the opened handle, not on
// the name: `file` is left open only when it is a regular file, or a link
// to one. QFile::open would wait on a pipe until a writer came.
OpenResult openRegularFile(QFile &file, const QString &fileName);

// What is at `path`, links followed: nothing, a folder, or a file, its
// permissions and whether this user may write it. QFileInfo answers
// "nothing" or "not writable" when the look itself fails (a failing disk);
// this tells those apart, so that a file is never taken for missing and
// replaced with wider permissions than it had, nor called read-only when it
// is not.
struct FileLook
{
    enum What { Nothing, File, Folder };
    What what = Nothing;
    QFileDevice::Permissions permissions;
    bool writable = false;
    std::optional<SystemError> error; // the look failed: the rest is unknown
};
FileLook lookAt(const QString &path);

} // namespace velt
