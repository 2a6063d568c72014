#pragma once

// What the window program's host gives beside its windows. On a desktop
// the system does all of it already and these do nothing. In a browser
// page there is no window manager, no screen reader's access to Qt, no
// folder the visitor can open and no process that ends: the page stands in
// for each (host_web.cpp, with the page's own side in packaging/web).

#include <QString>

class QMessageBox;

namespace velt::host {

// Once the application object exists, before the first window: in a
// browser, the bundled Japanese font as every window's face at the
// desktop's 9 points, and what a window manager does (the keyboard back to
// the window below one that closes; context menus that do not block).
void setUp();

// The notice a screen reader hears beside the focus (SpokenNotice): in a
// browser, said through the page's live region as well. An empty text
// takes the last one back.
void announce(const QString &text);

// `fileName` was just saved in the working folder: in a browser, where the
// visitor cannot reach that folder, its bytes are handed over as a
// download of the same name.
void handOver(const QString &fileName);

// Shows `box`, which deletes itself once closed. On a desktop it is waited
// for (exec()); a browser page cannot run an event loop of the box's own
// without asyncify, so there it is shown without waiting, and the page says
// its text, which no screen reader gets from Qt for WebAssembly. The callers
// have nothing left to do after a message: the timer that drove a failed
// handler is stopped before it.
void showMessage(QMessageBox *box);

} // namespace velt::host
