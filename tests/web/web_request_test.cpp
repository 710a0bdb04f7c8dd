#include "support/refusing_port.h"
#include "support/sized_bodies.h"
#include "support/stand_in_server.h"
#include "support/utf8_literal.h"
#include "web/web_request.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace web;

namespace {

// These are the lines expected after the Referer line when the caller names none of them. The
// CallersLinesKept case shows that a name the caller already gave is not added again.
const Text DefaultLines =
    "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";

// A POST that gives every in/out and out argument, to see what the request leaves in each.
struct EveryArgument {
    // Each field starts with the value a test puts in it, and after Post holds whatever WebRequest
    // left there.
    Text cookies, returnedCookies, headers, location, rawHeaders;
    Bytes postBytes;

    // Method 1 with postText "q=1". Because postBytes starts empty, the text becomes the body, as
    // MethodOnePostsThePostTextAndLeavesItInPostBytes shows.
    Bytes Post(const Text& url) {
        return WebRequest(url, {.method = 1,
                                .postText = "q=1",
                                .cookies = &cookies,
                                .returnedCookies = &returnedCookies,
                                .headers = &headers,
                                .location = &location,
                                .postBytes = &postBytes,
                                .rawHeaders = &rawHeaders});
    }
};

class WebRequestTest : public testing::Test {
  protected:
    void SetUp() override {
        m_server.Get("", "/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("page", "text/plain");
        });
        m_server.Post("", "/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("posted", "text/plain");
        });
        // This captures this so the Location is the absolute URL of /page on the server's own
        // port.
        m_server.Get("", "/redirect", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(m_server.Url("/page"), 302);
            response.set_content("redirect body", "text/plain");
        });
        m_server.Get("", "/cookies", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "a=1; path=/");
            // httplib keeps headers in a multimap, so both Set-Cookie lines are sent rather than
            // the second replacing the first.
            response.set_header("Set-Cookie", "b=2");
            response.set_content("cookies", "text/plain");
        });
        m_server.Get("", "/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content(test::Utf8(u8"找不到"), "text/html; charset=utf-8");
        });
        m_server.Get("", "/zero", [](const httplib::Request&, httplib::Response& response) {
            // The explicit length keeps the zero byte, whereas a plain literal would stop at "ab".
            response.set_content(std::string("ab\0cd", 5), "application/octet-stream");
        });
        // Started only after every route is registered.
        m_server.Start();
    }

    Text Url(const std::string& path) const { return m_server.Url(path); }
    // A count other than one records a failure but still returns. With no request it returns an
    // empty record, so later expectations fail instead of reading past the end.
    test::RecordedRequest OnlyRequest() const {
        auto requests = m_server.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? test::RecordedRequest() : requests.back();
    }

    test::StandInServer m_server;
};

struct HeaderCase {
    const char* name;
    Text headers;
    Text cookies;
    Text agentLine; // the User-Agent line that goes out, empty when the caller's lines carry it
    Text expectedText;
};

// Gives gtest the case name when it prints a parameter.
void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestHeaderTest : public WebRequestTest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(WebRequestHeaderTest, SendsTheHeaderTextByteForByte) {
    const HeaderCase& c = GetParam();
    const Text url = Url("/page");
    Text headers = c.headers;
    Text cookies = c.cookies;
    WebRequest(url, {.cookies = &cookies, .headers = &headers});

    // The Referer carries the requested URL, which is only known once the server has a port.
    Text expectedText = platform::ReplaceText(c.expectedText, "<url>", url);
    EXPECT_EQ(headers, expectedText);
    // The User-Agent line goes out on its own line before the header text and is not part of the
    // text left in headers.
    Text agent = c.agentLine.empty() ? Text() : c.agentLine + "\r\n";
    EXPECT_EQ(OnlyRequest().head, "GET /page HTTP/1.1\r\nHost: " + m_server.HostAndPort() + "\r\n" + agent +
                                      expectedText + "\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebRequestHeaderTest,
    testing::Values(
        HeaderCase{"UrlOnly", "", "", "User-Agent: " + Text(DefaultUserAgent),
                   "Referer: <url>" + DefaultLines},
        HeaderCase{"UserAgentLine", "user-agent: X", "", "",
                   "user-agent: X\r\nReferer: <url>" + DefaultLines},
        // The Referer test respects case, so a lower-case line gets a second one.
        HeaderCase{"LowerCaseReferer", "referer: a", "", "User-Agent: " + Text(DefaultUserAgent),
                   "referer: a\r\nReferer: <url>" + DefaultLines},
        HeaderCase{"Cookies", "", "a=1; b=2", "User-Agent: " + Text(DefaultUserAgent),
                   "Referer: <url>" + DefaultLines + "\r\nCookie: a=1; b=2"},
        HeaderCase{
            "CallersLinesKept", "Accept: text/html\r\nContent-Type: text/plain", "",
            "User-Agent: " + Text(DefaultUserAgent),
            "Accept: text/html\r\nContent-Type: text/plain\r\nReferer: <url>\r\nAccept-Language: zh-cn"}),
    [](const testing::TestParamInfo<HeaderCase>& param) { return param.param.name; });

TEST_F(WebRequestTest, TheAgentIsTheTrimmedTextAfterUserAgentUpToTheLineEnd) {
    // Not at the start of a line, so no header line of the caller's names the agent: it goes out as
    // the agent line.
    Text headers = "X-Note: as User-Agent:  Tool/2 (x)  \r\nX-B: 2";
    WebRequest(Url("/page"), {.headers = &headers});
    auto lines = OnlyRequest().headerLines;
    ASSERT_GE(lines.size(), 3u);
    // The agent is the text after "User-Agent:" up to the line end with both ends trimmed: "
    // Tool/2 (x)  " becomes "Tool/2 (x)".
    EXPECT_EQ(lines[1], "User-Agent: Tool/2 (x)");
    EXPECT_EQ(lines[2], "X-Note: as User-Agent:  Tool/2 (x)  ");
}

TEST_F(WebRequestTest, MethodTwoSendsABodyWithGet) {
    Bytes postBytes;
    // Method 2 keeps the GET verb but still sends postText as the body and leaves it in postBytes.
    Bytes body = WebRequest(Url("/page"), {.method = 2, .postText = "a=1", .postBytes = &postBytes});
    EXPECT_EQ(body, "page");
    auto request = OnlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.body, "a=1");
    EXPECT_EQ(postBytes, "a=1");
}

TEST_F(WebRequestTest, MethodOnePostsThePostTextAndLeavesItInPostBytes) {
    Bytes postBytes;
    EXPECT_EQ(WebRequest(Url("/page"), {.method = 1, .postText = "a=1", .postBytes = &postBytes}), "posted");
    EXPECT_EQ(postBytes, "a=1");

    // Bytes given take precedence, zero bytes included.
    Bytes given("x\0y", 3);
    // Since given already holds bytes, postText is not used, and the Bytes length constructor
    // keeps the zero.
    WebRequest(Url("/page"), {.method = 1, .postText = "ignored", .postBytes = &given});
    EXPECT_EQ(given, Bytes("x\0y", 3));

    auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1");
    EXPECT_EQ(requests[1].body, Bytes("x\0y", 3));
}

TEST_F(WebRequestTest, MethodZeroSendsNoBody) {
    Bytes postBytes;
    // The method is left at its default, so neither postText nor postBytes ends up in the request.
    WebRequest(Url("/page"), {.postText = "a=1", .postBytes = &postBytes});
    EXPECT_EQ(OnlyRequest().body, "");
    EXPECT_EQ(postBytes, "");
}

TEST_F(WebRequestTest, ARedirectComesBackAsItIsWhenAsked) {
    Text location;
    // With noAutoRedirect the 302's own body comes back and location takes the Location header.
    Bytes body = WebRequest(Url("/redirect"), {.location = &location, .noAutoRedirect = 1});
    EXPECT_EQ(body, "redirect body");
    EXPECT_EQ(location, Url("/page"));

    body = WebRequest(Url("/redirect"));
    EXPECT_EQ(body, "page");
}

TEST_F(WebRequestTest, WithoutALocationLineTheLocationIsTheHeaderBlockOrTheCallersValue) {
    Text location;
    Text rawHeaders;
    // When rawHeaders is requested too and there is no Location line, location receives the whole
    // header block.
    WebRequest(Url("/page"), {.location = &location, .rawHeaders = &rawHeaders});
    // rfind at position 0 returns 0 only when the text starts with the status line.
    EXPECT_EQ(rawHeaders.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(rawHeaders.substr(rawHeaders.size() - 4), "\r\n\r\n");
    EXPECT_EQ(location, rawHeaders);

    Text kept = "keep";
    // With location as the only out argument and no Location line, the caller's value stays.
    WebRequest(Url("/page"), {.location = &kept});
    EXPECT_EQ(kept, "keep");
}

TEST_F(WebRequestTest, SetCookieLinesAreReturnedAndMerged) {
    Text cookies;
    Text returnedCookies = "stale";
    WebRequest(Url("/cookies"), {.cookies = &cookies, .returnedCookies = &returnedCookies});
    // Only each Set-Cookie's name=value is kept, attributes dropped, joined by ";" without a
    // space, and the old value is replaced.
    EXPECT_EQ(returnedCookies, "a=1;b=2");
    EXPECT_EQ(cookies, "a=1; b=2");

    // The server's cookies come first, then the sent ones it did not name.
    Text sent = "b=0; c=3";
    // The merge gives "a=1; b=2; c=3": b=0 is overridden by the server's b=2, and c=3 is kept
    // after the server's cookies.
    WebRequest(Url("/cookies"), {.cookies = &sent});
    EXPECT_EQ(sent, "a=1; b=2; c=3");
}

TEST(WebRequestLargeHeaders, AHeaderBlockOverFiveThousandBytesStillYieldsLocationAndCookies) {
    test::StandInServer server;
    server.Get("", "/", [](const httplib::Request&, httplib::Response& response) {
        // 6000 bytes of padding push Location and Set-Cookie past the first 5000 bytes of the
        // header block.
        response.set_header("X-Padding", std::string(6000, 'p'));
        response.set_header("Location", "http://x/y");
        response.set_header("Set-Cookie", "sid=9; HttpOnly");
        response.status = 302;
    });
    server.Start();
    Text location, cookies, returnedCookies, rawHeaders;
    WebRequest(server.Url("/"), {.cookies = &cookies,
                                 .returnedCookies = &returnedCookies,
                                 .location = &location,
                                 .noAutoRedirect = 1,
                                 .rawHeaders = &rawHeaders});
    EXPECT_GT(rawHeaders.size(), 6000u);
    EXPECT_EQ(location, "http://x/y");
    // The HttpOnly attribute is dropped here just as path is in the /cookies case.
    EXPECT_EQ(returnedCookies, "sid=9");
    EXPECT_EQ(cookies, "sid=9");
}

TEST(WebRequestNoServer, ARefusedConnectionGivesAnEmptyBodyAndLeavesTheArgumentsAsAfterNoResponse) {
    test::RefusingPort refusing;
    const Text url = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/p";
    EveryArgument a{.cookies = "a=1;b=2", .returnedCookies = "old", .rawHeaders = "old"};
    EXPECT_EQ(a.Post(url), "");
    // Even with no connection, headers is built in full, with the Cookie line holding the cookies
    // exactly as given.
    EXPECT_EQ(a.headers, "Referer: " + url + DefaultLines + "\r\nCookie: a=1;b=2");
    EXPECT_EQ(a.postBytes, "q=1");
    EXPECT_EQ(a.returnedCookies, "");
    EXPECT_EQ(a.location, "");
    // rawHeaders and returnedCookies are cleared even though they held "old".
    EXPECT_EQ(a.rawHeaders, "");
    EXPECT_EQ(a.cookies, "a=1; b=2"); // merged with nothing

    Text kept = "keep";
    // As with a response lacking a Location line, a lone location argument keeps its value.
    WebRequest(url, {.location = &kept});
    EXPECT_EQ(kept, "keep");
}

// A reply slower than the caller's time-out is no reply; the same reply within the default one is.
TEST_F(WebRequestTest, TheCallersOverallTimeOutEndsARequestThatGetsNoAnswer) {
    // times = 1 delays only the next request to /page.
    m_server.Misbehave("/page", {.delay = std::chrono::milliseconds(3000), .times = 1});
    Text rawHeaders = "old";
    EXPECT_EQ(WebRequest(
                  Url("/page"),
                  {.method = 1, .rawHeaders = &rawHeaders, .overallTimeout = std::chrono::milliseconds(300)}),
              "");
    // A timed-out request clears rawHeaders the same way a refused connection does.
    EXPECT_EQ(rawHeaders, "");

    // This 500 ms delay ends the test without a failure only if the default time-out is longer
    // than that.
    m_server.Misbehave("/page", {.delay = std::chrono::milliseconds(500), .times = 1});
    EXPECT_EQ(WebRequest(Url("/page"), {.method = 1, .rawHeaders = &rawHeaders}), "posted");
    EXPECT_EQ(platform::LeftText(rawHeaders, 12), "HTTP/1.1 200");
}

// An endless body is cut off at the limit and the request counts as answered by nothing: no body and
// none of the response's cookies.
TEST(WebRequestBodyLimit, ABodyOverTheLimitIsAFailedRequest) {
    test::StandInServer server;
    // Gives the server the /endless route requested below.
    test::AddSizedBodies(server);
    server.Start();
    Text cookies = "a=1", returnedCookies, rawHeaders = "old";
    EXPECT_EQ(
        WebRequest(server.Url("/endless"),
                   {.cookies = &cookies, .returnedCookies = &returnedCookies, .rawHeaders = &rawHeaders}),
        "");
    EXPECT_EQ(returnedCookies, "");
    EXPECT_EQ(rawHeaders, "");
    // No Set-Cookie from the failed response is merged, so the sent cookies stay as they were.
    EXPECT_EQ(cookies, "a=1");
}

TEST_F(WebRequestTest, AUrlWithoutAHostMakesNoRequestAndWritesNothing) {
    // Each of these names the stand-in's host and port only where a host does not stand.
    const Text hostInPath = m_server.HostAndPort("x.localhost") + "/page";
    for (const Text& url : {"/" + hostInPath, "http:///" + hostInPath, Text()}) {
        EveryArgument a{.cookies = "a=1", .returnedCookies = "old", .headers = "X-A: 1", .rawHeaders = "old"};
        EXPECT_EQ(a.Post(url), "") << url;
        EXPECT_EQ(a.cookies, "a=1") << url;
        EXPECT_EQ(a.returnedCookies, "old") << url;
        // Unlike the refused connection, no header text is built here, so headers keeps the
        // caller's value.
        EXPECT_EQ(a.headers, "X-A: 1") << url;
        EXPECT_EQ(a.location, "") << url;
        // postBytes stays empty even though postText is "q=1".
        EXPECT_EQ(a.postBytes, "") << url;
        EXPECT_EQ(a.rawHeaders, "old") << url;
    }
    // No request reached the server at all.
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(WebRequestTest, AnHttpsUrlInAnyCaseIsFetchedOverTls) {
    // The stand-in speaks plain HTTP only, so a secure request gets no answer from it.
    for (const Text& scheme : {Text("https"), Text("HTTPS")}) {
        Text rawHeaders = "old";
        const Text url = scheme + "://" + m_server.HostAndPort() + "/page";
        EXPECT_EQ(WebRequest(url, {.rawHeaders = &rawHeaders}), "") << scheme;
        EXPECT_EQ(rawHeaders, "") << scheme;
    }
    EXPECT_TRUE(m_server.Requests().empty());
    // An upper-case HTTP scheme still means plain HTTP.
    EXPECT_EQ(WebRequest("HTTP://" + m_server.HostAndPort() + "/page"), "page");
}

TEST_F(WebRequestTest, TheUrlIsTakenApartByTheUrlRoutines) {
    // No scheme: http; the host lower-cased, the path as written.
    WebRequest(m_server.HostAndPort("Disk.LocalHost") + "/page?Q=1");
    auto request = OnlyRequest();
    EXPECT_EQ(request.host, m_server.HostAndPort("disk.localhost"));
    EXPECT_EQ(request.target, "/page?Q=1");
}

TEST_F(WebRequestTest, TheWrappersConvertOrCutTheBody) {
    // An error page's body comes back like any other, converted from UTF-8 to GBK.
    EXPECT_EQ(WebRequestText(Url("/missing")), "找不到");
    // The raw wrapper returns the UTF-8 bytes unconverted.
    EXPECT_EQ(WebRequestRaw(Url("/missing")), test::Utf8(u8"找不到"));
    EXPECT_EQ(WebRequest(Url("/zero")), Bytes("ab\0cd", 5));
    // The raw wrapper stops at the first zero byte, whereas WebRequest keeps all five bytes.
    EXPECT_EQ(WebRequestRaw(Url("/zero")), "ab");
}

TEST_F(WebRequestTest, AGivenProxyCarriesPlainHttpRequests) {
    test::StandInServer proxy;
    // ".*" matches any path, since a proxy receives the absolute URL as its target.
    proxy.Get("", ".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("via proxy", "text/plain");
    });
    proxy.Start();
    // far.localhost on port 9 is never contacted; the request goes to the proxy instead.
    EXPECT_EQ(WebRequest("http://far.localhost:9/x", {.proxy = proxy.HostAndPort()}), "via proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    // The target is in absolute form, as a request to a proxy carries it.
    EXPECT_EQ(proxy.Requests()[0].target, "http://far.localhost:9/x");
}

} // namespace
