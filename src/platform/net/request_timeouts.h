#pragma once

// How long the program's own HTTP requests and fetches may take. A request made on the UI thread
// (the feedback post, the weekly-free fetch) freezes every window while it runs, so its caller asks
// for the short overall time-out; requests on worker threads keep the long one.

#include <chrono>

namespace platform {

inline constexpr std::chrono::milliseconds DefaultConnectTimeout{15000};
inline constexpr std::chrono::milliseconds DefaultOverallTimeout{60000};
inline constexpr std::chrono::milliseconds UiThreadOverallTimeout{8000};

} // namespace platform
