/*
 * Turns Windows file calls into the program's portable results: Win32 error codes become
 * SystemError kinds carrying the system's own message, and paths go to Win32 with native
 * separators. openRegularFile opens a path once, lets kindOf classify the handle, and only for a
 * regular file turns the handle into a C runtime descriptor that the QFile then owns; any other
 * kind is closed and reported. lookAt reads attributes without opening, so a missing path counts
 * as no entry rather than as an error.
 */
#include "os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace velt {
namespace {

// Not in MinGW's winerror.h.
constexpr DWORD kDiskQuotaExceeded = 1295;

// The system's own words, in the user's language.
QString messageText(DWORD code)
{
    wchar_t *buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, which is why the pointer's address is passed where the buffer would go; length is
    // the count of characters, 0 when the code has no text.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, length).trimmed() : QString();
    LocalFree(buffer);
    // A code the system has no text for still yields a line naming its number.
    return text.isEmpty() ? QStringLiteral("エラー %1").arg(code) : text;
}

const wchar_t *wide(const QString &text)
{
    // QString's UTF-16 units have the layout of Windows's wchar_t; the pointer is valid only while
    // `text` lives, so callers pass it inside the call that uses it.
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

FileKind kindOf(HANDLE handle)
{
    switch (GetFileType(handle)) {
    // A folder opened with backup semantics is a disk object too, so the directory attribute
    // decides; when the attributes cannot be read, the handle counts as regular.
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(handle, &information)
            && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return FileKind::Folder;
        return FileKind::Regular;
    }
    case FILE_TYPE_PIPE:
        return FileKind::Pipe;
    default:
        return FileKind::Device;
    }
}

} // namespace

SystemError SystemError::last()
{
    const DWORD code = GetLastError();
    Kind kind = Other;
    switch (code) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE: kind = NotFound; break;
    case ERROR_ACCESS_DENIED: kind = NoPermission; break;
    case ERROR_WRITE_PROTECT: kind = ReadOnlyMedia; break;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: kind = DiskFull; break;
    case kDiskQuotaExceeded: kind = Quota; break;
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: kind = InUse; break;
    case ERROR_CRC: case ERROR_GEN_FAILURE: case ERROR_IO_DEVICE: case ERROR_NETNAME_DELETED: kind = DeviceError; break;
    case ERROR_FILE_TOO_LARGE: kind = TooLarge; break;
    case ERROR_BROKEN_PIPE: case ERROR_NO_DATA: kind = BrokenPipe; break;
    }
    return {kind, messageText(code)};
}

QString workingFolderName()
{
    // Windows keeps a process's working folder from being deleted.
    return QDir::toNativeSeparators(QDir::currentPath());
}

OpenResult openRegularFile(QFile &file, const QString &fileName)
{
    // Backup semantics let a folder be opened too, so that it is told as one.
    const HANDLE handle = CreateFileW(wide(QDir::toNativeSeparators(fileName)), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {SystemError::last()};
    const FileKind kind = kindOf(handle);
    if (kind != FileKind::Regular) {
        CloseHandle(handle);
        return {std::nullopt, kind};
    }
    // From here the descriptor owns the handle; the handle is closed directly only when the
    // conversion fails.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return {SystemError{SystemError::Other, QStringLiteral("_open_osfhandle")}};
    }
    // AutoCloseHandle makes the QFile close the descriptor, and with it the handle, when it
    // closes; a failed open leaves the descriptor to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return {SystemError{SystemError::Other, file.errorString()}};
    }
    return {};
}

FileLook lookAt(const QString &path)
{
    FileLook look;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(QDir::toNativeSeparators(path)), GetFileExInfoStandard, &data)) {
        const DWORD code = GetLastError();
        // A missing file or folder leaves look at its defaults with no error.
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            look.error = SystemError::last();
        return look;
    }
    look.what = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileLook::Folder : FileLook::File;
    // Windows keeps one mark, read-only, which is what Qt reads and sets.
    look.permissions = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    look.writable = !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    if (look.writable)
        look.permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                          | QFileDevice::WriteOther;
    return look;
}

} // namespace velt
