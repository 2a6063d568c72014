#include "text/line_file.h"

#include "os/files.h"
#include "text/cp932.h"
#include "text/errors.h"
#include "text/text_encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace velt {
namespace {

// Where a save stopped, and what the system said.
struct SaveFailure
{
    enum Step { CreatingNew, Writing, Replacing };
    Step step;
    SystemError error;
};

SaveFailure failedAt(SaveFailure::Step step, const QSaveFile &file)
{
    SystemError error = SystemError::last(); // first: errno tells what errorString() cannot
    error.systemText = file.errorString();
    return {step, error};
}

// One attempt. QSaveFile writes a new file beside the old one (or the file a
// link leads to); on any failure the new file goes and the old one stays.
std::optional<SaveFailure> saveOnce(const QString &fileName, const QByteArray &bytes, const FileLook &old)
{
    QSaveFile file(fileName);
    // Unbuffered: a short write shows in write()'s count before the commit (docs/behaviour.md).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        SaveFailure failure = failedAt(SaveFailure::CreatingNew, file);
        // Linux refuses a new file in a deleted folder as "not permitted".
        const QFileInfo info(fileName);
        if (info.isRelative() ? QDir::currentPath().isEmpty() : !QFileInfo(info.absolutePath()).isDir())
            failure.error.kind = SystemError::NotFound;
        return failure;
    }
    // QSaveFile copies the old file's permissions only where its own look at
    // it succeeded, and ignores a failure to set them; ours did succeed.
    if (old.what == FileLook::File && !file.setPermissions(old.permissions))
        return failedAt(SaveFailure::Writing, file);
    if (file.write(bytes) != bytes.size())
        return failedAt(SaveFailure::Writing, file);
    if (!file.commit())
        return failedAt(SaveFailure::Replacing, file);
    return std::nullopt;
}

// The folder the new file was to be made in, as a message names it.
QString folderOf(const QString &fileName)
{
    const QFileInfo link(fileName);
    const QFileInfo target(link.isSymLink() ? link.canonicalFilePath() : fileName);
    return target.path() == QLatin1String(".") ? workingFolderName() : QDir::toNativeSeparators(target.absolutePath());
}

QString saveFailureReason(const SaveFailure &failure, const QString &fileName)
{
    switch (failure.error.kind) {
    case SystemError::NotFound:
        return QStringLiteral("フォルダ「%1」がもうありません（削除されたか移動されました）。"
                              "VELT を終了し、リストのあるフォルダで起動し直してください。")
            .arg(folderOf(fileName));
    case SystemError::NoPermission:
        // The old file may well be writable: the new text goes into a new
        // file beside it, so that a failure can never cost the old one.
        if (failure.step == SaveFailure::CreatingNew)
            return QStringLiteral("フォルダ「%1」に新しいファイルを作る許可がありません。VELT は新しいファイルに書いてから"
                                  "置き換えるので、フォルダへの書き込みの許可が要ります。フォルダの許可を変えるか、"
                                  "書き込みできるフォルダで VELT を起動してください。")
                .arg(folderOf(fileName));
        return QStringLiteral("フォルダ「%1」のファイルを置き換える許可がないか、ほかのプログラムが「%2」を使っています。"
                              "そのプログラムを閉じるか、フォルダの許可を確かめてから、もう一度保存してください。")
            .arg(folderOf(fileName), fileName);
    default:
        return describeSystemError(failure.error);
    }
}

} // namespace

QByteArray encodeLineFile(const QString &text)
{
    // Text boxes hand back LF, and may hold CR LF or a lone CR.
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\r', u'\n');
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    crlf += QStringLiteral("\r\n");
    QString folded = crlf;
    for (const auto &[from, to] : cp932::kAliases)
        folded.replace(QChar(from), QChar(to));
    if (auto bytes = cp932::encode(folded))
        return *bytes;
    return QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
}

void writeLineFile(const QString &fileName, const QString &text)
{
    const FileLook old = lookAt(fileName);
    const auto fail = [&](const QString &reason) {
        // Said only when true: the old file is never written, but there may
        // have been none, or no telling.
        const QString kept = old.what == FileLook::File && !old.error
            ? QStringLiteral("前の「%1」はそのまま残っています。").arg(fileName)
            : QString();
        throw RuntimeError(err::kPathFileAccess,
                           QStringLiteral("「%1」に保存できません。%2%3").arg(fileName, reason, kept));
    };

    // Nothing is written as "?": a character no encoding can hold is told.
    if (const qsizetype bad = firstUnpairedSurrogate(text); bad < text.size())
        fail(QStringLiteral("%1 行目に文字として読めない符号（U+%2）があります。")
                 .arg(QStringView(text).first(bad).count(u'\n') + 1)
                 .arg(text.at(bad).unicode(), 4, 16, QLatin1Char('0')));
    if (old.error)
        fail(describeSystemError(*old.error));
    if (old.what == FileLook::Folder)
        fail(QStringLiteral("同じ名前のフォルダがあります。フォルダの名前を変えてから、もう一度保存してください。"));
    // Replacing the file would ignore a read-only mark the user set.
    if (old.what == FileLook::File && !old.writable)
        fail(QStringLiteral("ファイルが読み取り専用です。読み取り専用を外してから、もう一度保存してください。"));

    const QByteArray bytes = encodeLineFile(text);
    std::optional<SaveFailure> failure;
    // A signal may cut a save short, leaving nothing of it: it is made again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        failure = saveOnce(fileName, bytes, old);
        if (!failure || failure->error.kind != SystemError::Interrupted)
            break;
    }
    if (failure)
        fail(saveFailureReason(*failure, fileName));
}

} // namespace velt
