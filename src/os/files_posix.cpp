/*
 * The POSIX side of the file layer: errors come from errno, and files are examined with open,
 * fstat, stat and access. openRegularFile() opens without blocking, checks the type of the open
 * handle, and only then gives the descriptor to the QFile; any other kind is closed and reported
 * without an error. lookAt() tells a missing path apart from a failed stat, and a refused write
 * apart from a failed access check. Every system call is retried while it fails with EINTR.
 */
#include "os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velt {
namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    // Character and block devices, and any other type not tested above, count as Device.
    return FileKind::Device;
}

} // namespace

SystemError SystemError::last()
{
    return fromErrno(errno);
}

QString workingFolderName()
{
    const QString path = QDir::currentPath();
    if (!path.isEmpty())
        return path;
    // getcwd() fails once the folder is gone; Linux still tells where it was.
    QString gone = QFileInfo(QStringLiteral("/proc/self/cwd")).symLinkTarget();
    // The kernel marks a removed folder's link target with this suffix.
    gone.remove(QLatin1String(" (deleted)"));
    // The target is empty when /proc cannot be read.
    return gone.isEmpty() ? QStringLiteral("（削除された作業フォルダ）") : gone;
}

OpenResult openRegularFile(QFile &file, const QString &fileName)
{
    // A named pipe opened for reading without O_NONBLOCK waits for a writer;
    // O_NONBLOCK changes nothing for a regular file's reads.
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {SystemError::last()};
    struct stat status{};
    if (::fstat(fd, &status) != 0) {
        // The error is taken before close(), which may change errno.
        const SystemError error = SystemError::last();
        ::close(fd);
        return {error};
    }
    const FileKind kind = kindOf(status.st_mode);
    // Any other kind is reported with no error, so the caller can name what it found.
    if (kind != FileKind::Regular) {
        ::close(fd);
        return {std::nullopt, kind};
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {SystemError{SystemError::Other, file.errorString()}};
    }
    return {};
}

FileLook lookAt(const QString &path)
{
    struct stat status{};
    int result = 0;
    do
        result = ::stat(QFile::encodeName(path).constData(), &status);
    while (result != 0 && errno == EINTR);
    FileLook look;
    if (result != 0) {
        // A missing path is Nothing, with no error; any other failure leaves the rest of the look
        // unknown.
        if (errno != ENOENT)
            look.error = SystemError::last();
        return look;
    }
    look.what = S_ISDIR(status.st_mode) ? FileLook::Folder : FileLook::File;
    constexpr struct
    {
        mode_t bit;
        QFileDevice::Permission permission;
    } kBits[] = {
        {S_IRUSR, QFileDevice::ReadOwner},  {S_IWUSR, QFileDevice::WriteOwner}, {S_IXUSR, QFileDevice::ExeOwner},
        {S_IRGRP, QFileDevice::ReadGroup},  {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},  {S_IWOTH, QFileDevice::WriteOther}, {S_IXOTH, QFileDevice::ExeOther},
    };
    for (const auto &bit : kBits) {
        if (status.st_mode & bit.bit)
            look.permissions |= bit.permission;
    }
    do
        result = ::access(QFile::encodeName(path).constData(), W_OK);
    while (result != 0 && errno == EINTR);
    look.writable = result == 0;
    // A read-only disk is told as such; a failing one is no answer.
    if (result != 0 && errno != EACCES && errno != EPERM)
        look.error = SystemError::last();
    return look;
}

} // namespace velt
