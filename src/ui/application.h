#pragma once

namespace velt {

// The application title: every window's caption and message box title,
// "for Windows" on every system (docs/behaviour.md).
inline constexpr char16_t kAppTitle[] = u"VELT for Windows";

// What holds for every window of the program, set once after the
// application object exists: its name and version, and the window icon.
void setUpApplication();

} // namespace velt
