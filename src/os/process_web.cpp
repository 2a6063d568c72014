#include "os/process.h"

// The browser: the canvas is always there to draw on, and emscripten's
// allocator keeps what is freed by itself. Standard output and error, the
// page's console, are written as on Linux (standard_output_posix.cpp).

namespace velt {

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
