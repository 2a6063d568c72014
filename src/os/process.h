#pragma once

// What the process meets before its first window: standard output and error,
// whether a window can be shown, memory. Each system's file is chosen by CMake.

#include <QString>

#include <cstdio>

namespace velt {

// Writes UTF-8 with LF line ends, the same bytes on every system. A Windows
// console is handed the text itself, which it shows right whatever its code
// page (a Japanese one reads bytes as code page 932). False when not written.
bool writeText(std::FILE *stream, const QString &text);

// Whether standard output leads anywhere. A Windows window program has no
// console: started from one (cmd.exe) it attaches to it here; started from
// Explorer, with nothing redirected, there is nowhere to write. True elsewhere.
bool standardOutputReachable();

// Why this process cannot show a window, as one line, or nothing. Otherwise Qt aborts in
// English where no display is named, or the window opens where nobody sees it (a Windows
// service). A QT_QPA_PLATFORM (offscreen, for tests) always counts as reachable.
QString missingDisplay();

// The line for a named display that cannot be reached (a closed session's),
// which Qt finds out only when it tries, and ends the program in English.
QString unreachableDisplay();

// Every tick allocates the five lists afresh (half a megabyte when full) and frees them, up
// to a hundred times a second. glibc would give that memory back and fault it in again each
// tick (a 2000-entry list loads 15 % faster without); this keeps it, as Windows's heap does.
// Call once at start-up.
void keepFreedMemoryForReuse();

} // namespace velt
