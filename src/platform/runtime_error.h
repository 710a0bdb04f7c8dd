#pragma once

// The runtime error that every part of the platform may raise: the record database on a read it
// cannot serve, the controls on a missing window or control. The windows runtime shows it.

#include "platform/text/text.h"

namespace platform {

// A runtime error, from any thread: the error box titled "错误" with "运行时出错!", the line
// "错误信息：" and `message`; then the process ends with -1 without the exit routine.
[[noreturn]] void RaiseRuntimeError(const Text& message);

} // namespace platform
