#pragma once

#include "os/files.h"

#include <exception>

namespace velt {

enum class TextEncoding;

// The run-time's error numbers this program raises (docs/behaviour.md says why).
namespace err {
inline constexpr int kInvalidCall = 5;        // a list that admits no sentence
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOutOfStringSpace = 14;  // an entry too long to show
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kInputPastEnd = 62;      // also: bytes that do not decode
inline constexpr int kPathFileAccess = 75;
} // namespace err

// The one error type of the lower layers: a run-time error number and a
// message naming the file. Only the window's handlers make it a message box.
class RuntimeError : public std::exception
{
public:
    RuntimeError(int number, QString message);

    int number() const noexcept { return m_number; }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_message;
    QByteArray m_what;
};

// How a report reads everywhere: "実行時エラー '53':" and the message.
QString formatRuntimeError(const RuntimeError &error);

// Reading errors in one place, so every reader of the rules (the fuzzer's too) words them alike.
namespace reading {
RuntimeError notFound(const QString &fileName);
RuntimeError notRegular(const QString &fileName, FileKind kind);
RuntimeError cannotOpen(const QString &fileName, const SystemError &error);
RuntimeError deviceFailed(const QString &fileName, const QString &reason);
RuntimeError utf16WithoutMark(const QString &fileName);
RuntimeError undecodable(const QString &fileName, int line, TextEncoding encoding);
RuntimeError notText(const QString &fileName, int line);
RuntimeError fieldTooLong(const QString &fileName, int entry, int line, int limit);
} // namespace reading

} // namespace velt
