#pragma once

#include "platform/text/text.h"

namespace platform {

// Opens an http or https address in the default browser; any other address is refused (false).
bool OpenUrl(const Text& url);

// Starts the program at `path`, the path passed as one argument with no shell and no splitting on
// spaces (a Windows .exe through wine when the machine has it), with the program's directory as
// current directory; waits at most `idleWaitMs` for it to start. False when it cannot be started.
bool RunProgram(const Text& path, int idleWaitMs = 1000);

// Tests: every later OpenUrl call is handed to `opener` instead of the browser (empty: the browser).
void SetUrlOpener(bool (*opener)(const Text& url));

} // namespace platform
