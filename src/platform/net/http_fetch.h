#pragma once

// A synchronous GET of a URL into the bytes of the response body, whatever the HTTP status; empty
// bytes when no response could be read. Connect time-out 15 s, overall 60 s.

#include "platform/text/text.h"

namespace platform {

Bytes HttpReadFile(const Text& url);

} // namespace platform
