#pragma once

// The parts of a URL as a connection needs them, the value of a header line, and the cookie list
// that carries a multi-request exchange from one request to the next. URLs are taken as the caller
// writes them, with or without a scheme (none means http).

#include "platform/text/text.h"

#include <vector>

namespace web {

using platform::Text;

// The trimmed text after the first colon; empty without one.
Text ValueAfterColon(const Text& line);

// The host, lower-cased; with `lastTwoLabels` only its last two labels; with `keepPort` its port too.
Text UrlHost(const Text& url, bool lastTwoLabels = false, bool keepPort = false);
// The port written in the URL, else 443 for https and 80 otherwise.
int UrlPort(const Text& url);
// Everything from the first "/" after the host, query included; "/" when there is none.
Text UrlPath(const Text& url);

// Merges the cookies the server returned with those sent before: the returned ones first, in the
// server's order, then the sent ones the server did not name; deleted cookies ("=deleted") go. Both
// arguments lose their spaces; `cookies` becomes the merged list joined with "; ", which is returned.
Text MergeCookies(Text& cookies, Text& returnedCookies);
// The trimmed text before the first "=", or the whole trimmed item.
Text CookieName(const Text& item);
bool HasCookieName(const std::vector<Text>& items, const Text& name);

} // namespace web
