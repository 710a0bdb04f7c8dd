#pragma once

// What the HTTP fetch and the downloader share about libcurl: one global set-up, which addresses they
// take, and the options every one of their requests carries.

#include "platform/text/text.h"

#include <curl/curl.h>
#include <string>

namespace platform::curl_common {

// curl's global state, set up once for the process before the first handle.
void EnsureGlobalInit();

// An "http://" or "https://" address (the scheme in any case).
bool IsHttpUrl(const Text& url);

// The GBK address as curl takes it: UTF-8, with spaces, control bytes and non-ASCII bytes
// percent-encoded.
std::string UrlForCurl(const Text& url);

// Plain GETs over http and https only (also after a redirect), no proxy from the environment (a
// given `proxy` is used), certificates checked, no signals.
void SetCommonOptions(CURL* easy, const std::string& url, const std::string& proxy = {});

} // namespace platform::curl_common
