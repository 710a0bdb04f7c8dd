#include "platform/net/http_fetch.h"
#include "platform/net/response_limit.h"
#include "support/refusing_port.h"
#include "support/sized_bodies.h"
#include "support/stand_in_server.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

class HttpFetchTest : public testing::Test {
  protected:
    void SetUp() override {
        // Path to status and body; the picture is built with the s suffix so that its zero bytes
        // stay in the string instead of ending it.
        const std::vector<std::pair<std::string, std::pair<int, std::string>>> pages = {
            {"/free.js", {200, "var free = {\"name\":\"x\"};"}},
            {"/missing", {404, "<h1>nothing here</h1>"}},
            {"/broken", {500, "server trouble"}},
            {"/picture", {200, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s}},
            {"/empty", {200, ""}},
        };
        for (const auto& [path, page] : pages)
            m_server.Get("", path, [page](const httplib::Request&, httplib::Response& response) {
                response.status = page.first;
                response.set_content(page.second, "application/octet-stream");
            });
        m_server.Get("", "/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(m_server.Url("/free.js"), 302);
        });
        m_server.Get("", "/to-file", [](const httplib::Request&, httplib::Response& response) {
            // Used to show that a redirect cannot lead the fetch to a file address.
            response.set_redirect("file:///etc/hostname", 302);
        });
        test::AddSizedBodies(m_server);
        m_server.Start();
    }

    test::StandInServer m_server;
};

TEST_F(HttpFetchTest, GivesTheBodyWhateverTheStatus) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/free.js", "var free = {\"name\":\"x\"};"},
        {"/missing", "<h1>nothing here</h1>"},
        {"/broken", "server trouble"},
        {"/picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s}, // zero bytes kept
        {"/empty", ""},
        {"/moved", "var free = {\"name\":\"x\"};"}, // redirects followed
    };
    for (const auto& [path, body] : cases)
        EXPECT_EQ(platform::HttpReadFile(m_server.Url(path)), body) << path;
}

TEST_F(HttpFetchTest, GivesNothingWhenNoWholeAnswerArrives) {
    // Each misbehaviour lasts one request, so the second Misbehave call meets a server that is
    // behaving normally again.
    m_server.Misbehave("/free.js", {.truncateBodyAt = 5, .times = 1});
    EXPECT_EQ(platform::HttpReadFile(m_server.Url("/free.js")), "");
    m_server.Misbehave("/free.js", {.resetConnection = true, .times = 1});
    EXPECT_EQ(platform::HttpReadFile(m_server.Url("/free.js")), "");

    test::RefusingPort refusing;
    EXPECT_EQ(platform::HttpReadFile("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/free.js"), "");
}

// A fetch on the UI thread gives up at its caller's time-out; a slower answer is no answer.
TEST_F(HttpFetchTest, TheCallersOverallTimeOutEndsAFetchThatGetsNoAnswer) {
    // A 3000 ms delay against a 300 ms time-out gives nothing; a 500 ms delay with the default
    // time-out still answers, so the default is longer than half a second.
    m_server.Misbehave("/free.js", {.delay = std::chrono::milliseconds(3000), .times = 1});
    EXPECT_EQ(platform::HttpReadFile(m_server.Url("/free.js"), std::chrono::milliseconds(300)), "");

    m_server.Misbehave("/free.js", {.delay = std::chrono::milliseconds(500), .times = 1});
    EXPECT_EQ(platform::HttpReadFile(m_server.Url("/free.js")), "var free = {\"name\":\"x\"};");
}

TEST_F(HttpFetchTest, GivesNothingForABodyOverTheLimit) {
    // Exactly MaxResponseBody bytes come whole; one byte more gives an empty string, not the first
    // MaxResponseBody bytes.
    EXPECT_EQ(
        platform::HttpReadFile(m_server.Url("/bytes/" + std::to_string(platform::MaxResponseBody))).size(),
        platform::MaxResponseBody);
    EXPECT_EQ(platform::HttpReadFile(m_server.Url("/bytes/" + std::to_string(platform::MaxResponseBody + 1))),
              "");
    EXPECT_EQ(platform::HttpReadFile(m_server.Url("/endless")), "");
}

TEST_F(HttpFetchTest, FetchesOnlyWebAddresses) {
    EXPECT_EQ(platform::HttpReadFile("file:///etc/hostname"), "");
    EXPECT_EQ(platform::HttpReadFile(""), "");
    // Not after a redirect either.
    EXPECT_EQ(platform::HttpReadFile(m_server.Url("/to-file")), "");
    // A string that is no address at all.
    EXPECT_EQ(platform::HttpReadFile("网盘访问密码错误"), "");
}

} // namespace
