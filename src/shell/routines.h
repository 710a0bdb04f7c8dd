#pragma once

// The routine table: binds every routine name that the window templates give to the program's
// routines. Each area of the program binds its own names; RegisterRoutines calls them all.

namespace shell {

// The shell: main window creation, chrome, menu, page gate, ward panel, game directory, launch and
// the feedback window.
void RegisterShellRoutines();

// Every area's routines; called once before the first window is loaded.
void RegisterRoutines();

} // namespace shell
