/*
 * Gives the Linux answers for display and memory: a display counts as present when QT_QPA_PLATFORM
 * is set, even empty, or either display variable is non-empty, and glibc is told to keep freed
 * memory for the next tick.
 */
#include "os/process.h"

#include <malloc.h>

namespace velt {

QString missingDisplay()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return QStringLiteral("velt: ウィンドウを表示するディスプレイがありません（DISPLAY が設定されていません）。"
                          "ディスプレイのない所では xvfb-run velt で起動してください。");
}

QString unreachableDisplay()
{
    // DISPLAY is named when set; otherwise the Wayland name is shown.
    const QString display = qEnvironmentVariable(qEnvironmentVariableIsEmpty("DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
    return QStringLiteral("velt: ディスプレイ「%1」に接続できません。ログインしている画面で起動するか、"
                          "ディスプレイのない所では xvfb-run velt で起動してください。")
        .arg(display);
}

void keepFreedMemoryForReuse()
{
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    // Blocks this large would otherwise be mapped and unmapped on their own.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
}

} // namespace velt
