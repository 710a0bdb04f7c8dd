#pragma once

// Threads. Workers never touch a widget: every control access from a worker is handed to the UI
// thread by RunOnUiThread and the worker waits for it, so a routine's steps keep their order.

#include <functional>

namespace platform {

bool IsUiThread();

// Runs `work` on the UI thread and returns when it has run; on the UI thread itself it runs at once.
// Once the program is ending the work is dropped and the call returns false.
bool RunOnUiThread(const std::function<void()>& work);

// Starts `routine` on a thread of its own. The program does not wait for it.
void StartThread(std::function<void()> routine);

} // namespace platform
