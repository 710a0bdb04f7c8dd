#pragma once

// SIGTERM and SIGINT end the program in order, as EndProgram does: the exit routine runs on the UI
// thread (it stops a running download, whose part file goes with it), then the process ends.

namespace platform {

// From now on the first SIGTERM or SIGINT ends the program through EndProgram with the exit code a
// shell gives a program that a signal ended, 128 + the signal's number; a second one of the same
// kind ends it at once.
void EndProgramOnSignals();

} // namespace platform
