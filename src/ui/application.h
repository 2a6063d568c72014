#pragma once

namespace velt {

// Every window's caption and message box title, "for Windows" everywhere (docs/behaviour.md).
inline constexpr char16_t kAppTitle[] = u"VELT for Windows";

// Name, version and window icon for every window; set once the application exists.
void setUpApplication();

} // namespace velt
