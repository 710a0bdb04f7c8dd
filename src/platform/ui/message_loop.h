#pragma once

namespace platform {

// The kit's last window is gone: a running message loop ends, and with it the program.
void LastWindowGone();

} // namespace platform
