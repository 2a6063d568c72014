#pragma once

// The floor under the text files: opening a list without ever waiting on it, looking at a
// file so that a failed look is told from nothing there, and the system's answer to a failed
// file operation, sorted by what the user can do. Each system's file is chosen by CMake.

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

    static SystemError fromErrno(int code); // on every system
    // The thread's last system call's: errno, or GetLastError() on Windows.
    static SystemError last();
};

// Words for causes whose remedy is the same whatever was done (a full disk...),
// else ones quoting the system; callers word the rest (a missing file, a permission).
QString describeSystemError(const SystemError &error);

// The working folder as a message names it: native separators, named even once deleted.
QString workingFolderName();

enum class FileKind { Regular, Folder, Pipe, Socket, Device };

struct OpenResult
{
    std::optional<SystemError> error; // set when nothing could be opened
    FileKind kind = FileKind::Regular;
};

// Opens `fileName` without waiting (QFile::open waits on a pipe for a writer); `file`
// stays open only when the handle, not the name, shows a regular file or a link to one.
OpenResult openRegularFile(QFile &file, const QString &fileName);

// What is at `path`, links followed, its permissions and whether this user may write it.
// QFileInfo answers "nothing" or "not writable" when the look itself fails (a failing disk):
// this tells those apart, so a file is never given wider permissions nor called read-only.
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
