#pragma once

// What the process meets before its first window: standard output and
// error, whether a window can be shown at all, and how it keeps memory.
// Each system has its own file, chosen by CMake.

#include <QString>

#include <cstdio>

namespace velt {

// Writes text to standard output or standard error as UTF-8 with LF line
// ends: the same bytes on every system, so that a pipe or a file gets what
// the Linux programs write. A Windows console is the exception: it is
// handed the text itself, which it shows right whatever its code page (a
// Japanese console reads bytes as code page 932, not UTF-8). Returns false
// when the text could not be written.
bool writeText(std::FILE *stream, const QString &text);

// Whether standard output leads anywhere. A Windows program with a window
// gets no console of its own: when it was started from one (cmd.exe), it
// attaches to that console here and answers true; started from Explorer or
// a shortcut, with nothing redirected, there is nowhere to write to. Always
// true elsewhere.
bool standardOutputReachable();

// Why this process cannot show a window, as one line for the user, or
// nothing when it can. Without this check Qt aborts with a toolkit message
// in English where no display is named (Unix), or the window opens where
// nobody can see or close it (a Windows service). A platform chosen through
// QT_QPA_PLATFORM (offscreen, for tests) always counts as reachable.
QString missingDisplay();

// The line for a display that is named but cannot be reached (a DISPLAY
// of a closed session): Qt finds that out only when it tries, and ends the
// program with its own English words.
QString unreachableDisplay();

// Every generating tick allocates the five lists afresh (about half a
// megabyte with full lists) and frees them when it ends, up to a hundred
// times a second. glibc would give that memory back to the system after
// every tick and fault it in again on the next, which costs more than
// reading the files (a 2000-entry list loads 15 % faster without); this
// keeps it in the process for reuse. Call once at start-up. Windows's heap
// keeps such blocks by itself.
void keepFreedMemoryForReuse();

} // namespace velt
