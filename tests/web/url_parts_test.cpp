/*
 * Table-driven tests of the URL and cookie helpers. They cover reading a header's value, splitting
 * a URL into host, port and path, merging returned cookies into sent ones, and reading cookie
 * names.
 */
#include "web/url_parts.h"

#include <gtest/gtest.h>

using namespace web;

namespace {

// Only the first colon splits the text, and the rest is trimmed. With no colon, or nothing after
// it, the result is empty.
TEST(ValueAfterColon, TrimsTheTextAfterTheFirstColon) {
    EXPECT_EQ(ValueAfterColon("Location: http://x/y"), "http://x/y");
    EXPECT_EQ(ValueAfterColon("a:b:c"), "b:c");
    EXPECT_EQ(ValueAfterColon("abc"), "");
    EXPECT_EQ(ValueAfterColon("a:"), "");
    EXPECT_EQ(ValueAfterColon("k:  v  "), "v");
}

TEST(UrlParts, HostPortAndPath) {
    struct Case {
        Text url;
        Text host, hostWithPort;
        int port;
        Text path;
    };
    const Case cases[] = {
        {"HTTP://Host.Name:8080/Path", "host.name", "host.name:8080", 8080, "/Path"},
        {"host.name", "host.name", "host.name", 80, "/"},
        {"https://a.b.c.d/x", "a.b.c.d", "a.b.c.d", 443, "/x"},
        {"http://h?x=1", "h?x=1", "h?x=1", 80, "/"},
        {"h/p?u=http://x/y", "x", "x", 80, "/y"},
        {"http://h:/x", "h", "h:", 0, "/x"},
        {"http://h:80x/", "h", "h:80x", 80, "/"},
        {"http://h.n/a/b?c=d", "h.n", "h.n", 80, "/a/b?c=d"},
        {"http://h:8080/p?q=1", "h", "h:8080", 8080, "/p?q=1"},
        {"h/p", "h", "h", 80, "/p"},
        {"https://h", "h", "h", 443, "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
        // With the third argument the port text is kept as written, a bare colon included.
        EXPECT_EQ(UrlHost(c.url, false, true), c.hostWithPort) << c.url;
        EXPECT_EQ(UrlPort(c.url), c.port) << c.url;
        EXPECT_EQ(UrlPath(c.url), c.path) << c.url;
    }
    // The second argument keeps only the last two labels, e.g. a.b.c.d becomes c.d; a single label
    // is kept as it is.
    EXPECT_EQ(UrlHost("https://a.b.c.d/x", true), "c.d");
    EXPECT_EQ(UrlHost("https://d/x", true), "d");
}

TEST(MergeCookies, ReturnedFirstThenUnnamedSentOnesWithoutDeleted) {
    struct Case {
        Text cookies, returned;
        Text mergedCookies, returnedAfter;
    };
    // Returned cookies come first, then sent ones whose names they lack; duplicate sent names keep
    // the first. Any cookie whose value is exactly "deleted" is dropped, and spaces go. The merge
    // is joined with "; " and written back into cookies. returned loses only its spaces. E.g.
    // "a=1; b=2" with "b=3; c=4" gives "b=3; c=4; a=1", and returned becomes "b=3;c=4".
    const Case cases[] = {
        {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3;c=4"},
        {"sid=x", "sid=deleted", "", "sid=deleted"},
        {"a=1;a=2", "", "a=1", ""},
        {"a=2", "A=1", "A=1; a=2", "A=1"},      // names respect case
        {"a=x y", "", "a=xy", ""},              // spaces inside values go too
        {"a=1;", "", "a=1", ""},
        {"", "", "", ""},
        {"", "n=v; gone=deleted", "n=v", "n=v;gone=deleted"},
        {"a=Deleted", "", "a=Deleted", ""},     // only "=deleted" exactly
        {"flag", "", "flag", ""},
    };
    for (const Case& c : cases) {
        Text cookies = c.cookies, returned = c.returned;
        Text result = MergeCookies(cookies, returned);
        EXPECT_EQ(cookies, c.mergedCookies) << c.cookies << " + " << c.returned;
        EXPECT_EQ(result, c.mergedCookies);
        EXPECT_EQ(returned, c.returnedAfter);
    }
}

// The name is the trimmed text before the first '='. HasCookieName compares names with their case,
// and an empty list never has the name.
TEST(CookieName, IsTheTrimmedTextBeforeTheFirstEquals) {
    EXPECT_EQ(CookieName(" flag "), "flag");
    EXPECT_EQ(CookieName("=v"), "");
    EXPECT_EQ(CookieName(" a = b=c"), "a");
    EXPECT_TRUE(HasCookieName({"x=1", "y=2"}, "y"));
    EXPECT_FALSE(HasCookieName({"x=1"}, "X"));
    EXPECT_FALSE(HasCookieName({}, "x"));
}

} // namespace
