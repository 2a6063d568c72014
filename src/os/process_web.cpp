#include "os/process.h"

// The browser: standard output and error are the page's console, the
// canvas is always there to draw on, and emscripten's allocator keeps what
// is freed by itself.

namespace velt {

bool writeText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream)
           == static_cast<size_t>(bytes.size());
}

bool standardOutputReachable()
{
    return true;
}

QString missingDisplay()
{
    return {};
}

QString unreachableDisplay()
{
    return {};
}

void keepFreedMemoryForReuse() {}

} // namespace velt
