#include "platform/net/http_transport.h"

#include "platform/net/curl_common.h"
#include "platform/net/response_limit.h"
#include "platform/text/charset.h"

#include <curl/curl.h>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

bool HasHeader(const std::vector<Text>& lines, const Text& name) {
    for (const Text& line : lines)
        if (FindText(line, name + ":", 1, true) == 1)
            return true;
    return false;
}

bool OnlySpaces(const Text& text) {
    return text.find_first_not_of(" \t") == Text::npos;
}

void Append(HeaderList& list, const Text& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

HeaderList BuildHeaderList(const Text& headerLines, bool sendsBody) {
    std::vector<Text> lines;
    for (const Text& line : SplitText(headerLines, "\r\n"))
        if (!line.empty())
            lines.push_back(line);

    HeaderList list;
    for (const Text& line : lines) {
        auto colon = line.find(':');
        // To curl "Name:" means "do not send Name"; "Name;" is how it sends a header with no value.
        if (colon != Text::npos && OnlySpaces(line.substr(colon + 1)))
            Append(list, line.substr(0, colon) + ";");
        else
            Append(list, line);
    }
    // Headers curl would add of its own accord; an empty value keeps them out.
    if (!HasHeader(lines, "Accept"))
        Append(list, "Accept:");
    if (!HasHeader(lines, "Expect"))
        Append(list, "Expect:");
    if (sendsBody && !HasHeader(lines, "Content-Type"))
        Append(list, "Content-Type:");
    return list;
}

struct Collected {
    bool statusSeen = false;
    bool bodyTooLong = false;
    Bytes body;
    Text rawHeaders;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* collected = static_cast<Collected*>(user);
    if (collected->body.size() + size * count > MaxResponseBody) {
        collected->bodyTooLong = true;
        return 0; // ends the transfer with a write error
    }
    collected->body.append(data, size * count);
    return size * count;
}

// curl reports the headers of every response it reads (interim 1xx, redirects); only the last
// response's block is kept. Line ends become CRLF whatever the server sent.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* collected = static_cast<Collected*>(user);
    Text line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        collected->statusSeen = true;
        collected->rawHeaders.clear();
    }
    collected->rawHeaders += line + "\r\n";
    return size * count;
}

bool IsHttps(const Text& url) {
    return ToLower(LeftText(url, 6)) == "https:";
}

} // namespace

std::optional<HttpTransportResponse> HttpTransport(const HttpTransportRequest& request) {
    curl_common::EnsureGlobalInit();
    Easy easy(curl_easy_init());
    if (!easy)
        return std::nullopt;
    CURL* handle = easy.get();

    bool post = request.verb == "POST";
    bool sendsBody = post || !request.body.empty();
    HeaderList headers = BuildHeaderList(request.headerLines, sendsBody);
    std::string url = curl_common::UrlForCurl(request.url);
    std::string agent = GbkToUtf8(request.userAgent);
    std::string proxy;
    if (request.proxy && !IsHttps(request.url))
        proxy = GbkToUtf8(*request.proxy);
    Collected collected;

    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty proxy also keeps curl from taking one from the environment.
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
    // Header names are matched as HTTP/1.1 writes them, so HTTP/2 (lower-case names) stays out.
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.overallTimeout.count()));
    if (sendsBody) {
        // CURLOPT_POST keeps curl's handling of a redirected POST (it continues as a GET); any other
        // verb with a body is named as it is.
        if (post)
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.verb != "GET") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &collected);

    // A transfer that breaks off after the status line still hands back what arrived.
    curl_easy_perform(handle);

    HttpTransportResponse response;
    if (collected.bodyTooLong)
        return response;
    response.responded = collected.statusSeen;
    response.body = std::move(collected.body);
    if (collected.statusSeen)
        response.rawHeaders = std::move(collected.rawHeaders);
    return response;
}

} // namespace platform
