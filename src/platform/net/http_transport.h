#pragma once

// One HTTP/1.1 request over libcurl in which the caller decides every header line: curl adds Host,
// Content-Length and the User-Agent it is given, and nothing else. No cookie engine, no cache; the
// response is read whatever its status.

#include "platform/net/request_timeouts.h"
#include "platform/text/text.h"

#include <chrono>
#include <optional>

namespace platform {

struct HttpTransportRequest {
    Text verb = "GET"; // "GET" or "POST"
    Text url;          // GBK; becomes UTF-8 for curl
    Text userAgent;
    // Header lines separated by CRLF, without a CRLF after the last; sent exactly as written.
    Text headerLines;
    // Sent with POST always (possibly empty) and with GET when not empty.
    Bytes body;
    bool followRedirects = true;
    // Given: plain-http requests go through this proxy ("http=" + address); https ones connect
    // directly. Omitted or empty: every request connects directly, whatever the environment says.
    std::optional<Text> proxy;
    std::chrono::milliseconds connectTimeout = DefaultConnectTimeout;
    // UiThreadOverallTimeout for a request on the UI thread.
    std::chrono::milliseconds overallTimeout = DefaultOverallTimeout;
};

struct HttpTransportResponse {
    bool responded = false; // a status line arrived
    Bytes body;             // whatever arrived, also of an error status or a cut-off transfer
    // The final response's status line and header lines, each ended by CRLF, then an empty line.
    Text rawHeaders;
};

// nullopt when the request cannot be set up at all; otherwise what came back, if anything. A body
// longer than MaxResponseBody (response_limit.h) ends the transfer and counts as no response.
std::optional<HttpTransportResponse> HttpTransport(const HttpTransportRequest& request);

} // namespace platform
