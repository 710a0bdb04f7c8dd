#include "web/web_request.h"

#include "platform/net/http_transport.h"
#include "web/charset_chains.h"
#include "web/text_extract.h"
#include "web/url_parts.h"

namespace web {
namespace {

using platform::FindText;

Text Given(const Text* argument) {
    return argument ? *argument : Text();
}

template <typename T> void Store(T* argument, const T& value) {
    if (argument)
        *argument = value;
}

// The agent named by a User-Agent line of the caller's headers, else the default one.
Text UserAgent(const Text& headers) {
    if (FindText(headers, "User-Agent:", 1, true) == -1)
        return Text(DefaultUserAgent);
    Text agent = platform::TrimSpaces(TextBetween(headers, "User-Agent:", "\r\n"));
    return agent.empty() ? ValueAfterColon(headers) : agent;
}

// The caller's header lines followed by each default line whose name (with its colon, case
// respected) they lack, and the Cookie line whenever there are cookies.
Text HeaderText(const Text& headers, const Text& url, const Text& cookies) {
    Text text = headers;
    if (FindText(text, "Referer:") == -1)
        text += (text.empty() ? "Referer: " : "\r\nReferer: ") + url;
    if (FindText(text, "Accept:") == -1)
        text += "\r\nAccept: */*";
    if (FindText(text, "Accept-Language:") == -1)
        text += "\r\nAccept-Language: zh-cn";
    if (FindText(text, "Content-Type:") == -1)
        text += "\r\nContent-Type: application/x-www-form-urlencoded";
    if (!cookies.empty())
        text += "\r\nCookie: " + cookies;
    return text;
}

// What the connection is made to: the host, port and path as the URL routines read them.
Text ConnectionUrl(const Text& url) {
    bool secure = platform::ToLower(platform::LeftText(url, 5)) == "https";
    int port = UrlPort(url);
    return (secure ? "https://" : "http://") + UrlHost(url) +
           (port != 0 ? ":" + platform::ToText(static_cast<long long>(port)) : Text()) + UrlPath(url);
}

// The name=value item of a Set-Cookie line: after its first "Set-Cookie:" up to the next ";".
Text CookieItem(const Text& line) {
    Text rest = line.substr(FindText(line, "Set-Cookie:", 1, true) - 1 + Text("Set-Cookie:").size());
    int semicolon = FindText(rest, ";");
    return platform::TrimSpaces(semicolon == -1 ? rest : platform::LeftText(rest, semicolon - 1));
}

} // namespace

Bytes WebRequest(const Text& url, const WebRequestArgs& args) {
    // Without a host no connection can be made; curl would take the path's first part for one.
    if (UrlHost(url).empty())
        return {};
    platform::HttpTransportRequest request;
    request.verb = args.method == 1 ? "POST" : "GET";
    request.url = ConnectionUrl(url);
    Text headers = HeaderText(Given(args.headers), url, Given(args.cookies));
    request.userAgent = UserAgent(Given(args.headers));
    request.headerLines = headers;
    Bytes postBytes = args.postBytes ? *args.postBytes : Bytes();
    if (args.method != 0) {
        if (postBytes.empty())
            postBytes = args.postText;
        request.body = postBytes;
    }
    request.followRedirects = args.noAutoRedirect == 0;
    request.proxy = args.proxy;
    request.overallTimeout = args.overallTimeout;

    std::optional<platform::HttpTransportResponse> response = platform::HttpTransport(request);
    if (!response)
        return {};
    Store(args.headers, headers);
    if (args.method != 0)
        Store(args.postBytes, postBytes);

    // The whole block is read, however large, so that a long header never hides Location and cookies.
    const Text& raw = response->rawHeaders;
    Text location = Given(args.location);
    Text returnedCookies;
    for (const Text& line : platform::SplitText(raw, "\r\n")) {
        if (FindText(line, "Location:") != -1)
            location = ValueAfterColon(line);
        if (FindText(line, "Set-Cookie") != -1 && FindText(line, "Set-Cookie:", 1, true) != -1)
            returnedCookies += CookieItem(line) + "; ";
    }
    returnedCookies = platform::LeftText(returnedCookies, platform::TextLength(returnedCookies) - 2);
    if (location.empty())
        location = raw;
    Text cookies = Given(args.cookies);
    MergeCookies(cookies, returnedCookies);

    Store(args.location, location);
    Store(args.returnedCookies, returnedCookies);
    Store(args.cookies, cookies);
    Store(args.rawHeaders, raw);
    return response->body;
}

Text WebRequestText(const Text& url, const WebRequestArgs& args) {
    return Utf8ToGbk(WebRequest(url, args));
}

Text WebRequestRaw(const Text& url, const WebRequestArgs& args) {
    return platform::BytesToText(WebRequest(url, args));
}

} // namespace web
