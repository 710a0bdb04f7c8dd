#pragma once

namespace shell {

// The program's entry into the runtime: builds the program state, loads the main window and runs
// the message loop; returns 0 when the loop has ended.
int StartRoutine();

} // namespace shell
