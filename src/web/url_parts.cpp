/*
 * Splits URLs and header lines with 1-based text positions, so a found index minus one is the
 * length of the text before it. UrlPort and UrlPath both start from UrlHost. MergeCookies keys
 * each name=value item on CookieName.
 */
#include "web/url_parts.h"

#include "web/text_extract.h"

namespace web {

using namespace platform;

namespace {

const Text DeletedSuffix = "=deleted";

Text WithoutLastTwoBytes(const Text& text) { return LeftText(text, TextLength(text) - 2); }

} // namespace

Text ValueAfterColon(const Text& line) {
    int colon = FindText(line, ":");
    if (colon == -1)
        return Text();
    // The length runs past the end, so MidText takes the whole rest of the line.
    return TrimSpaces(MidText(line, colon + 1, TextLength(line) - colon));
}

Text UrlHost(const Text& url, bool lastTwoLabels, bool keepPort) {
    Text v = ToLower(url);
    if (RightText(v, 1) != "/")
        v += "/";
    Text scheme = "https://";
    if (LeftText(v, 8) != scheme) {
        scheme = "http://";
        if (FindText(v, scheme) == -1)
            v = scheme + v;
    }
    v = TextBetween(v, scheme, "/");
    // Labels are taken before the port is cut off, so "x.a.com:81" gives "a.com:81" and then
    // "a.com".
    if (lastTwoLabels) {
        std::vector<Text> labels = SplitText(v, ".");
        if (labels.size() > 1)
            v = labels[labels.size() - 2] + "." + labels.back();
    }
    int colon = FindText(v, ":");
    if (!keepPort && colon != -1)
        v = LeftText(v, colon - 1);
    return v;
}

int UrlPort(const Text& url) {
    Text host = UrlHost(url, false, true);
    int colon = FindTextReverse(host, ":");
    if (colon != -1)
        return ToInt(MidText(host, colon + 1, TextLength(host) - colon));
    return ToLower(LeftText(url, 5)) == "https" ? 443 : 80;
}

Text UrlPath(const Text& url) {
    Text host = UrlHost(url);
    // The host is looked for after a leading scheme: a host such as "h" also stands in "http".
    Text lower = ToLower(url);
    int afterScheme = LeftText(lower, 8) == "https://" ? 9 : LeftText(lower, 7) == "http://" ? 8 : 1;
    int a = FindText(url, host, afterScheme, true);
    int b = FindText(url, "/", a);
    if (b == -1)
        return "/";
    return MidText(url, b, TextLength(url) - b + 1);
}

Text MergeCookies(Text& cookies, Text& returnedCookies) {
    cookies = RemoveAllSpaces(cookies);
    returnedCookies = RemoveAllSpaces(returnedCookies);
    std::vector<Text> sent = SplitText(cookies, ";");
    // Returned items come first, so a name in both keeps the server's value. For example, sent
    // "a=1; b=2" and returned "b=3; c=deleted" merge to "b=3; a=1".
    std::vector<Text> merged = SplitText(returnedCookies, ";");
    for (const Text& item : sent) {
        if (!HasCookieName(merged, CookieName(item)))
            merged.push_back(item);
    }
    cookies.clear();
    for (const Text& item : merged) {
        if (RightText(item, TextLength(DeletedSuffix)) != DeletedSuffix)
            cookies += item + "; ";
    }
    // This drops the "; " left after the last item.
    cookies = WithoutLastTwoBytes(cookies);
    return cookies;
}

Text CookieName(const Text& item) {
    int equals = FindText(item, "=");
    return TrimSpaces(equals == -1 ? item : LeftText(item, equals - 1));
}

bool HasCookieName(const std::vector<Text>& items, const Text& name) {
    for (const Text& item : items) {
        if (CookieName(item) == name)
            return true;
    }
    return false;
}

} // namespace web
