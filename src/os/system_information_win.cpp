/*
 * Supplies the Windows SystemInformation: locate reads HKEY_LOCAL_MACHINE through QSettings and
 * hands that reader and a file test to msinfo::lookUp, and native returns one instance kept for
 * the process's life.
 */
#include "os/system_information.h"

#include <QFileInfo>
#include <QSettings>

namespace velt {
namespace {

std::optional<QString> readMachineValue(const QString &keyPath, const QString &valueName)
{
    const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\") + keyPath, QSettings::NativeFormat);
    const QVariant value = key.value(valueName);
    // An invalid QVariant means the key or the value is missing or could not be read.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

class WindowsSystemInformation final : public SystemInformation
{
public:
    std::optional<QString> locate() override
    {
        return msinfo::lookUp(readMachineValue, [](const QString &path) { return QFileInfo(path).isFile(); });
    }
};

} // namespace

SystemInformation &SystemInformation::native()
{
    static WindowsSystemInformation instance;
    return instance;
}

} // namespace velt
