#include "platform/net/http_transport.h"
#include "platform/net/response_limit.h"
#include "support/refusing_port.h"
#include "support/sized_bodies.h"
#include "support/stand_in_server.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

using namespace platform;
using namespace std::chrono_literals;

namespace {

class HttpTransportTest : public testing::Test {
  protected:
    void SetUp() override {
        m_server.Get("", "/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        m_server.Post("", "/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("posted", "text/plain");
        });
        m_server.Get("", "/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(m_server.Url("/text"), 302);
            response.set_content("moving", "text/plain");
        });
        m_server.Get("", "/file", [this](const httplib::Request& request, httplib::Response& response) {
            m_server.ServeBytes(request, response, "0123456789");
        });
        m_server.Start();
    }

    // All other fields keep their defaults, among them the 15 s connect and 60 s overall time-outs
    // checked below.
    HttpTransportRequest Request(const std::string& path) const {
        HttpTransportRequest request;
        request.url = m_server.Url(path);
        request.userAgent = "Agent/1";
        return request;
    }

    // Host comes straight after the request line; the caller's lines must each end in CRLF, and
    // the final CRLF closes the head. For example, lines "X: 1\r\n" give "GET /text
    // HTTP/1.1\r\nHost: h:p\r\nX: 1\r\n\r\n".
    std::string Head(const std::string& requestLine, const std::string& lines) const {
        return requestLine + "\r\nHost: " + m_server.HostAndPort() + "\r\n" + lines + "\r\n";
    }

    test::StandInServer m_server;
};

TEST_F(HttpTransportTest, TimeOutsAreFifteenSecondsToConnectAndSixtyOverall) {
    HttpTransportRequest request;
    EXPECT_EQ(request.connectTimeout, 15s);
    EXPECT_EQ(request.overallTimeout, 60s);
}

TEST_F(HttpTransportTest, SendsExactlyTheCallersLinesBesideHostAgentAndLength) {
    HttpTransportRequest get = Request("/text");
    // Lines are joined by CRLF with none after the last, and the last line has a name but no
    // value.
    get.headerLines = "X-One: 1\r\nreferer: r\r\nEmpty:";
    auto answer = HttpTransport(get);
    ASSERT_TRUE(answer && answer->responded);
    EXPECT_EQ(answer->body, "hello");

    HttpTransportRequest post = Request("/text");
    post.verb = "POST";
    post.body = "a=1&b=2";
    post.headerLines = "Accept: text/html\r\nuser-agent: Mine";
    answer = HttpTransport(post);
    ASSERT_TRUE(answer && answer->responded);
    EXPECT_EQ(answer->body, "posted");

    auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // No Accept, Content-Type or Expect of curl's own; a line without a value still goes out.
    EXPECT_EQ(requests[0].head,
              Head("GET /text HTTP/1.1", "User-Agent: Agent/1\r\nX-One: 1\r\nreferer: r\r\nEmpty:\r\n"));
    // A User-Agent line among the caller's replaces the agent given separately.
    EXPECT_EQ(requests[1].head,
              Head("POST /text HTTP/1.1", "Accept: text/html\r\nuser-agent: Mine\r\nContent-Length: 7\r\n"));
    EXPECT_EQ(requests[1].body, "a=1&b=2");
}

// A GET keeps its body, and a POST without one still states Content-Length: 0 as its last line.
TEST_F(HttpTransportTest, SendsABodyWithGetAndAnEmptyOneWithPost) {
    HttpTransportRequest get = Request("/text");
    get.body = "q=1";
    HttpTransportRequest post = Request("/text");
    post.verb = "POST";
    ASSERT_TRUE(HttpTransport(get));
    ASSERT_TRUE(HttpTransport(post));

    auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "q=1");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].headerLines.back(), "Content-Length: 0");
}

TEST_F(HttpTransportTest, HeaderBlockIsTheFinalResponsesWhateverItsSize) {
    auto followed = HttpTransport(Request("/moved"));
    ASSERT_TRUE(followed && followed->responded);
    EXPECT_EQ(followed->body, "hello");
    // rfind at position 0 tests for a prefix; after a followed redirect no 302 appears anywhere,
    // so only the final response's headers remain.
    EXPECT_EQ(followed->rawHeaders.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(followed->rawHeaders.find("302"), std::string::npos);

    HttpTransportRequest stay = Request("/moved");
    stay.followRedirects = false;
    auto redirect = HttpTransport(stay);
    ASSERT_TRUE(redirect && redirect->responded);
    EXPECT_EQ(redirect->body, "moving");
    // With followRedirects off, the 302 and its own body are the answer.
    EXPECT_EQ(redirect->rawHeaders.rfind("HTTP/1.1 302 Found\r\n", 0), 0u);
    EXPECT_NE(redirect->rawHeaders.find("\r\nLocation: " + m_server.Url("/text") + "\r\n"),
              std::string::npos);
    // The block keeps its closing blank line.
    EXPECT_EQ(redirect->rawHeaders.substr(redirect->rawHeaders.size() - 4), "\r\n\r\n");
}

// The 8000-byte value alone goes past five thousand; Location appears in a 200 answer, so it is
// only a header here and not followed.
TEST(HttpTransportLargeHeaders, AHeaderBlockOverFiveThousandBytesArrivesWhole) {
    test::StandInServer server;
    const std::string padding(8000, 'p');
    server.Get("", "/", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Padding", padding);
        response.set_header("Location", "http://x/y");
        response.set_content("body", "text/plain");
    });
    server.Start();
    HttpTransportRequest request;
    request.url = server.Url("/");
    auto answer = HttpTransport(request);
    ASSERT_TRUE(answer && answer->responded);
    EXPECT_GT(answer->rawHeaders.size(), 8000u);
    EXPECT_NE(answer->rawHeaders.find("X-Padding: " + padding + "\r\n"), std::string::npos);
    EXPECT_NE(answer->rawHeaders.find("Location: http://x/y\r\n"), std::string::npos);
    EXPECT_EQ(answer->body, "body");
}

// A body over the limit ends the transfer and counts as no response: nothing of it comes back.
TEST(HttpTransportBodyLimit, ABodyOverTheLimitCountsAsNoResponse) {
    test::StandInServer server;
    test::AddSizedBodies(server);
    server.Start();
    struct Case {
        std::string path;
        bool whole;
    };
    // At the limit the body comes whole; one byte over, or a body that never ends, gives no
    // response with an empty body and header block.
    const Case cases[] = {
        {"/bytes/" + std::to_string(MaxResponseBody), true},
        {"/bytes/" + std::to_string(MaxResponseBody + 1), false},
        {"/endless", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpTransportRequest request;
        request.url = server.Url(c.path);
        auto answer = HttpTransport(request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->responded, c.whole);
        EXPECT_EQ(answer->body.size(), c.whole ? MaxResponseBody : 0);
        EXPECT_EQ(answer->rawHeaders.empty(), !c.whole);
    }
}

TEST_F(HttpTransportTest, ByteRangesAreServedUnlessTheServerIgnoresThem) {
    HttpTransportRequest request = Request("/file");
    // Ranges are inclusive, so 2-4 is three bytes of the ten, answered with 206 and a
    // Content-Range; "7-" runs to the end.
    request.headerLines = "Range: bytes=2-4";
    auto slice = HttpTransport(request);
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->body, "234");
    EXPECT_NE(slice->rawHeaders.find("HTTP/1.1 206"), std::string::npos);
    EXPECT_NE(slice->rawHeaders.find("Content-Range: bytes 2-4/10\r\n"), std::string::npos);

    request.headerLines = "Range: bytes=7-";
    EXPECT_EQ(HttpTransport(request)->body, "789");

    m_server.IgnoreRanges(true);
    request.headerLines = "Range: bytes=2-4";
    auto whole = HttpTransport(request);
    EXPECT_EQ(whole->body, "0123456789");
    EXPECT_NE(whole->rawHeaders.find("HTTP/1.1 200"), std::string::npos);
    EXPECT_EQ(whole->rawHeaders.find("Content-Range"), std::string::npos);
}

// One misbehaviour with the flag, body and status-line prefix it should give.
struct MisbehaviourCase {
    const char* name;
    test::Misbehaviour how;
    bool responded;
    std::string body;
    std::string statusLine;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const MisbehaviourCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpTransportMisbehaviourTest : public HttpTransportTest,
                                      public testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(HttpTransportMisbehaviourTest, KeepsWhatArrived) {
    const MisbehaviourCase& c = GetParam();
    m_server.Misbehave("/file", c.how);
    auto answer = HttpTransport(Request("/file"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->responded, c.responded);
    EXPECT_EQ(answer->body, c.body);
    // With an empty statusLine both sides are empty, so the reset case rests on the flag and the
    // body alone.
    EXPECT_EQ(answer->rawHeaders.substr(0, c.statusLine.size()), c.statusLine);
    // One request only: a failed answer is never tried again.
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpTransportMisbehaviourTest,
    testing::Values(MisbehaviourCase{"WrongStatus", {.status = 500}, true, "0123456789", "HTTP/1.1 500"},
                    MisbehaviourCase{"TruncatedBody", {.truncateBodyAt = 4}, true, "0123", "HTTP/1.1 200"},
                    MisbehaviourCase{"ResetConnection", {.resetConnection = true}, false, "", ""},
                    MisbehaviourCase{"SlowReply", {.delay = 300ms}, true, "0123456789", "HTTP/1.1 200"}),
    [](const testing::TestParamInfo<MisbehaviourCase>& param) { return param.param.name; });

TEST_F(HttpTransportTest, AServerThatNeverAnswersEndsTheRequestAtTheOverallTimeOut) {
    // The one-hour delay outlasts the 500 ms overall time-out by far.
    m_server.Misbehave("/text", {.delay = 1h});
    HttpTransportRequest request = Request("/text");
    request.overallTimeout = 500ms;
    auto started = std::chrono::steady_clock::now();
    auto answer = HttpTransport(request);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->responded);
    EXPECT_EQ(answer->body, "");
    EXPECT_EQ(answer->rawHeaders, "");
    // Without the time-out the call would wait as long as the server does.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST_F(HttpTransportTest, MisbehavesOnlyTheNumberOfTimesAsked) {
    m_server.Misbehave("/file", {.status = 503, .times = 1});
    // The first call meets the 503; the second finds the server normal again.
    EXPECT_EQ(HttpTransport(Request("/file"))->rawHeaders.substr(0, 12), "HTTP/1.1 503");
    EXPECT_EQ(HttpTransport(Request("/file"))->rawHeaders.substr(0, 12), "HTTP/1.1 200");
}

TEST_F(HttpTransportTest, AProxyIsUsedForPlainHttpOnlyWhenGiven) {
    test::StandInServer proxy;
    proxy.Get("", ".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("via proxy", "text/plain");
    });
    proxy.Start();

    HttpTransportRequest request = Request("/text");
    // Nothing listens for this address; only the proxy, which receives the full address as its
    // target, can answer.
    request.url = "http://elsewhere.localhost:9/p";
    request.proxy = proxy.HostAndPort();
    auto proxied = HttpTransport(request);
    ASSERT_TRUE(proxied);
    EXPECT_EQ(proxied->body, "via proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].target, "http://elsewhere.localhost:9/p");

    // Omitted, the environment's proxy is not taken either.
    ::setenv("http_proxy", proxy.Url("/").c_str(), 1);
    auto direct = HttpTransport(Request("/text"));
    ::unsetenv("http_proxy");
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->body, "hello");
    EXPECT_EQ(proxy.Requests().size(), 1u);
}

// A refused connection still gives an answer, but one marked as not responded.
TEST(HttpTransportNoServer, ARefusedConnectionGivesNoResponse) {
    test::RefusingPort refusing;
    HttpTransportRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/";
    auto answer = HttpTransport(request);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->responded);
    EXPECT_EQ(answer->body, "");
    EXPECT_EQ(answer->rawHeaders, "");
}

} // namespace
