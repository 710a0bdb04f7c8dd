#include "platform/net/http_fetch.h"

#include "platform/net/curl_common.h"
#include "platform/net/response_limit.h"

#include <memory>

namespace platform {
namespace {

struct Body {
    Bytes bytes;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    if (body->bytes.size() + size * count > MaxResponseBody)
        return 0; // ends the transfer with a write error
    body->bytes.append(data, size * count);
    return size * count;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

} // namespace

Bytes HttpReadFile(const Text& url, std::chrono::milliseconds overallTimeout) {
    if (!curl_common::IsHttpUrl(url))
        return Bytes();
    curl_common::EnsureGlobalInit();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        return Bytes();

    Body body;
    std::string address = curl_common::UrlForCurl(url);
    curl_common::SetCommonOptions(easy.get(), address);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(DefaultConnectTimeout.count()));
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(overallTimeout.count()));
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    // A body that was cut off is no body: a half picture or script is worse than none.
    if (curl_easy_perform(easy.get()) != CURLE_OK)
        return Bytes();
    return body.bytes;
}

} // namespace platform
