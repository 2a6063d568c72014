#include "os/system_information.h"

// A page in a browser can start no program of the visitor's system: there
// is none to find, and the About window says that it is unavailable.

namespace velt {
namespace {

class NoSystemInformation final : public SystemInformation
{
public:
    std::optional<QString> locate() override { return std::nullopt; }
};

} // namespace

bool SystemInformation::start(const QString &)
{
    return false;
}

SystemInformation &SystemInformation::native()
{
    static NoSystemInformation instance;
    return instance;
}

} // namespace velt
