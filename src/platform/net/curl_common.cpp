/*
 * The libcurl groundwork shared by the fetch and the downloader: global set-up, the address test,
 * address encoding and the common request options.
 */
#include "platform/net/curl_common.h"

#include "platform/text/charset.h"

#include <mutex>

namespace platform::curl_common {

void EnsureGlobalInit() {
    static std::once_flag once;
    // call_once makes concurrent first callers wait for a single curl_global_init.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const Text& url) {
    // Position 1 means the scheme must open the address.
    return FindText(url, "http://", 1, true) == 1 || FindText(url, "https://", 1, true) == 1;
}

std::string UrlForCurl(const Text& url) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char byte : GbkToUtf8(url)) {
        // Bytes at or below a space, and from 0x7F up, become %XX. For example, a space becomes
        // %20, and each UTF-8 byte of a CJK character becomes its own triplet.
        if (byte <= 0x20 || byte >= 0x7F) {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0x0F];
        } else {
            encoded += static_cast<char>(byte);
        }
    }
    return encoded;
}

void SetCommonOptions(CURL* easy, const std::string& url, const std::string& proxy) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed at most 10 times, and only to http or https.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // An empty proxy string turns off the environment's http_proxy and the like.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
}

} // namespace platform::curl_common
