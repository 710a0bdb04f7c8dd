#pragma once

// The program's own HTTP client: one synchronous request in which the caller controls the method and
// body, extra header lines, the cookies sent, redirects and a proxy, and gets back the body together
// with the response's cookies, its Location, its raw header block and the cookie list merged for the
// next request of the same exchange. Cookies travel only as the caller passes them.

#include "platform/net/request_timeouts.h"
#include "platform/text/text.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace web {

using platform::Bytes;
using platform::Text;

inline constexpr std::string_view DefaultUserAgent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; Vorn; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; "
    ".NET CLR 3.5.21022)";

// Arguments 2 to 11, in their order, then the time the whole request may take, so that a call names
// what it gives:
//   WebRequest(url, {.method = 1, .postText = form, .returnedCookies = &cookieList})
// A null in/out or out argument is an omitted one: it counts as empty, and what would be written
// into it is dropped.
struct WebRequestArgs {
    int method = 0;                  // 1: POST; anything else: GET. A body is sent whenever it is not 0.
    Text postText{};                 // the body, when postBytes is empty
    Text* cookies = nullptr;         // in/out: sent as the Cookie header, then the merged list
    Text* returnedCookies = nullptr; // out: the response's cookies, separated by ";"
    Text* headers = nullptr;         // in/out: extra header lines, then the header text as sent
    Text* location = nullptr;        // in/out: the response's Location (see WebRequest)
    int noAutoRedirect = 0;          // not 0: a redirect comes back as it is
    Bytes* postBytes = nullptr;      // in/out: the body as bytes; takes precedence over postText
    std::optional<Text> proxy{};     // given (even empty): plain-http requests go through it
    Text* rawHeaders = nullptr;      // out: the response's header block, status line first
    // A request on the UI thread passes platform::UiThreadOverallTimeout, so that a host that takes
    // the connection and never answers freezes the windows for seconds, not a minute.
    std::chrono::milliseconds overallTimeout = platform::DefaultOverallTimeout;
};

// The whole response body, whatever its status; empty when no request could be made (a URL without
// a host; then nothing is written) or no response came, which a body longer than MaxResponseBody
// (16 MiB) counts as. `location` becomes the value of the last header line holding "Location:", or,
// when there is none, the raw header block if it was empty on entry.
Bytes WebRequest(const Text& url, const WebRequestArgs& args = {});
// The body converted from UTF-8 to GBK.
Text WebRequestText(const Text& url, const WebRequestArgs& args = {});
// The body's bytes up to the first zero byte, unconverted.
Text WebRequestRaw(const Text& url, const WebRequestArgs& args = {});

} // namespace web
