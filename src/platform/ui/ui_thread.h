#pragma once

// The runtime's side of the UI thread: recording it, posting work to it that no ending drops, and
// the start of the end of the program, which releases every worker waiting on the UI thread.

#include <functional>

namespace platform {

void RecordUiThread();
bool HasUiThread();

// Queues `work` for the UI thread's event loop and returns at once; runs even while ending.
void PostToUiThread(std::function<void()> work);

// From now on RunOnUiThread gives up and drops work that has not begun.
void BeginEnding();

} // namespace platform
