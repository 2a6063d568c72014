#include "os/system_information.h"

#include <QStandardPaths>
#include <QStringList>

namespace velt {
namespace {

class SearchPathSystemInformation final : public SystemInformation
{
public:
    std::optional<QString> locate() override
    {
        // Searched on every click, so a program installed while VELT runs is found.
        for (const char *name : {"kinfocenter", "hardinfo2", "hardinfo"}) {
            const QString path = QStandardPaths::findExecutable(QLatin1StringView(name));
            if (!path.isEmpty())
                return path;
        }
        return std::nullopt;
    }
};

} // namespace

SystemInformation &SystemInformation::native()
{
    static SearchPathSystemInformation instance;
    return instance;
}

} // namespace velt
