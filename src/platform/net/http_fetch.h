#pragma once

// A synchronous GET of a URL into the bytes of the response body, whatever the HTTP status; empty
// bytes when no response could be read whole or the body is longer than MaxResponseBody. Connect
// time-out 15 s; the overall time-out is the caller's (request_timeouts.h): 60 s, or
// UiThreadOverallTimeout for a fetch on the UI thread.

#include "platform/net/request_timeouts.h"
#include "platform/text/text.h"

#include <chrono>

namespace platform {

Bytes HttpReadFile(const Text& url, std::chrono::milliseconds overallTimeout = DefaultOverallTimeout);

} // namespace platform
