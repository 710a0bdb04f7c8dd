#pragma once

// The application runtime: start-up, the message loop, the end of the program and runtime errors.
// The UI thread is the thread that called RuntimeStartUp; it runs Qt's event loop.

#include "platform/runtime_error.h"
#include "platform/text/text.h"

#include <filesystem>

namespace platform {

// Records the UI thread, creates the application object and makes the program's directory the
// current directory; from then on SIGTERM and SIGINT end the program in order (end_signals.h).
// `programDirectory` empty: the directory of the executable (program_directory.h).
void RuntimeStartUp(int& argc, char** argv, const std::filesystem::path& programDirectory = {});

// The routine run once, on the UI thread, when the program ends in order.
void SetExitRoutine(void (*routine)());

// Creates and shows the first window from its template. A window that cannot be created ends the
// process through the error box with "载入启动窗口失败" and exit code -1.
void LoadStartWindow(const Text& window);

// Handles events and timer ticks until no window of the program remains.
void RunMessageLoop();

// Ends the program in order from any thread: the exit routine runs on the UI thread, then the process
// ends with `code`. Does not return.
[[noreturn]] void EndProgram(int code);

// True once the program has begun to end: waits of workers on the UI thread give up from then on.
bool IsEnding();

} // namespace platform
