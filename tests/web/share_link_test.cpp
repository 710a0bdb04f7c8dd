#include "support/stand_in_cloud_disk.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"
#include "support/utf8_literal.h"
#include "web/share_link.h"
#include "web/web_request.h"

#include <gtest/gtest.h>
#include <regex>

using namespace web;

namespace {

class ShareLinkTest : public testing::Test {
  protected:
    // The disk's handlers go onto the server before it starts, and the setting points the resolver
    // at the disk's host.
    void SetUp() override {
        m_server.Add(m_disk);
        m_server.Start();
        m_program.SetSetting("CloudDiskHost", m_disk.Host());
        // Sk1nPk has a UTF-8 name that the tests expect back in GBK; N0name's page leaves the name
        // out.
        m_disk.AddShare({.shareCode = "Sk1nPk",
                         .accessCode = "8306",
                         .fileName = test::Utf8(u8"星光-测试皮肤.zip"),
                         .fileBytes = "PK\x03\x04 skin pack bytes"});
        m_disk.AddShare({.shareCode = "N0name",
                         .accessCode = "1111",
                         .fileName = "x.zip",
                         .fileBytes = "bytes",
                         .pageOmitsName = true});
    }

    // Declared first, so it is destroyed last, after the server has stopped.
    test::TemporaryProgramDirectory m_program;
    test::StandInServer m_server;
    test::StandInCloudDisk m_disk;
};

TEST_F(ShareLinkTest, ResolvesALinkToTheDownloadUrlAndTheFileName) {
    Text fileName = "previous.zip";
    // fileName starts non-empty so the test shows that success overwrites it.
    Text url = ResolveShareLink(m_disk.ShareLink("Sk1nPk", "8306"), fileName);

    // The answer writes the slashes as "\/"; the result has plain ones.
    EXPECT_EQ(url, m_disk.FileUrl("Sk1nPk"));
    EXPECT_EQ(fileName, "星光-测试皮肤.zip");
    // Fetching the resolved address proves it leads to the share's bytes; this is the fifth
    // recorded request.
    EXPECT_EQ(WebRequest(url), "PK\x03\x04 skin pack bytes");

    auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 5u);
    const std::string diskHost = m_disk.Host();
    // Every request after the first goes to a subdomain named by the disk's server label, e.g.
    // label.diskhost.
    const std::string shareServer = m_disk.ServerLabel() + "." + diskHost;
    EXPECT_EQ(requests[0].method + " " + requests[0].host + requests[0].target,
              "GET " + diskHost + "/Sk1nPk");
    EXPECT_EQ(requests[1].method + " " + requests[1].host + requests[1].target,
              "POST " + shareServer + "/share/verifyPassword");
    EXPECT_EQ(requests[1].body, "shorturl=Sk1nPk&linkpassword=8306");
    EXPECT_EQ(requests[2].method + " " + requests[2].host + requests[2].target,
              "GET " + shareServer + "/share/Sk1nPk");
    EXPECT_EQ(requests[3].method + " " + requests[3].host + requests[3].target,
              "POST " + shareServer + "/share/downloadfile/");
    // nid and the token change from run to run, so the body is matched against a pattern: the
    // token is dpt, digits, x, digits.
    EXPECT_TRUE(std::regex_match(
        requests[3].body, std::regex("shorturl=Sk1nPk&nid=[0-9]+&download_permit_token=dpt[0-9]+x[0-9]+")));
    // The access-code check's cookies go to the share page, and the share page's own cookie joins them
    // for the download-file request.
    for (size_t i : {0u, 1u})
        for (const std::string& line : requests[i].headerLines)
            EXPECT_NE(line.rfind("Cookie:", 0), 0u) << line;
    // The check's cookies are joined by ';' with no space. The download post puts the page's
    // cookie first and separates all three with '; '.
    EXPECT_TRUE(std::regex_search(requests[2].head, std::regex("\r\nCookie: SID=[^;]+;LINK_OK=Sk1nPk\r\n")));
    EXPECT_TRUE(std::regex_search(requests[3].head,
                                  std::regex("\r\nCookie: PAGE_SEEN=1; SID=[^;]+; LINK_OK=Sk1nPk\r\n")));
}

TEST_F(ShareLinkTest, ALinkInCapitalsResolvesAsWell) {
    Text fileName;
    // The scheme and host are in capitals and two spaces come before the code marker; the result
    // is still the lower-case file URL.
    Text link = "HTTP://DISK.LOCALHOST:" + std::to_string(m_server.Port()) + "/Sk1nPk  访问密码 8306";
    EXPECT_EQ(ResolveShareLink(link, fileName), m_disk.FileUrl("Sk1nPk"));
    EXPECT_EQ(fileName, "星光-测试皮肤.zip");
}

TEST_F(ShareLinkTest, AWrongAccessCodeStopsAfterTheCheckAndKeepsTheFileName) {
    Text fileName = "previous.zip";
    // Only the share URL and the failed check are requested, so two requests are recorded and the
    // name stays untouched.
    EXPECT_EQ(ResolveShareLink(m_disk.ShareLink("Sk1nPk", "0000"), fileName), "网盘访问密码错误");
    EXPECT_EQ(fileName, "previous.zip");
    EXPECT_EQ(m_server.Requests().size(), 2u);
}

TEST_F(ShareLinkTest, AnUnknownShareFailsTheCheck) {
    Text fileName = "previous.zip";
    // An unknown share code fails at the check, just like a wrong code.
    EXPECT_EQ(ResolveShareLink(m_disk.ShareLink("Gone00", "8306"), fileName), "网盘访问密码错误");
    EXPECT_EQ(fileName, "previous.zip");
}

TEST_F(ShareLinkTest, ALinkWithoutSeparatorOrCodeGivesTheFormatErrorWithoutAnyRequest) {
    // The error is a fixed prefix followed by a sample link on the disk host, with two spaces
    // before the access-code marker and a four-digit code.
    const std::regex example("网盘地址错误格式http://" + m_disk.Host() + "/[0-9A-Za-z]+  访问密码 [0-9]{4}");
    // The three links are one with a single space before the marker, one with an empty code, and
    // an empty text. None of them sends a request.
    for (const Text& link : {Text("http://" + m_disk.Host() + "/Sk1nPk 访问密码 8306"),
                             Text(m_disk.ShareLink("Sk1nPk", "")), Text()}) {
        Text fileName = "previous.zip";
        Text result = ResolveShareLink(link, fileName);
        EXPECT_TRUE(std::regex_match(result, example)) << result;
        EXPECT_EQ(fileName, "previous.zip");
    }
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(ShareLinkTest, AnEmptyShareUrlBeforeTheSeparatorGoesOnToTheCheck) {
    Text fileName = "previous.zip";
    // Two spaces and the marker with nothing before them pass the format check but fail at the
    // check.
    EXPECT_EQ(ResolveShareLink("  访问密码 8306", fileName), "网盘访问密码错误");
    EXPECT_EQ(fileName, "previous.zip");
}

TEST_F(ShareLinkTest, ASharePageWithoutANameGivesAnEmptyFileName) {
    Text fileName = "previous.zip";
    // A missing name clears fileName instead of leaving its earlier value.
    EXPECT_EQ(ResolveShareLink(m_disk.ShareLink("N0name", "1111"), fileName), m_disk.FileUrl("N0name"));
    EXPECT_EQ(fileName, "");
}

TEST_F(ShareLinkTest, AFailedDownloadFileRequestGivesTheEmptyTextAndStillTheName) {
    // Resetting the connection on the download-file post gives an empty result, but the share page
    // has already set the name.
    m_server.Misbehave("/share/downloadfile/", {.resetConnection = true});
    Text fileName;
    EXPECT_EQ(ResolveShareLink(m_disk.ShareLink("Sk1nPk", "8306"), fileName), "");
    EXPECT_EQ(fileName, "星光-测试皮肤.zip");
}

TEST_F(ShareLinkTest, AFailedFirstRequestEndsInTheAccessCodeError) {
    // No share page address, so no server label: the check goes nowhere useful.
    m_server.Misbehave("/Sk1nPk", {.resetConnection = true});
    Text fileName = "previous.zip";
    EXPECT_EQ(ResolveShareLink(m_disk.ShareLink("Sk1nPk", "8306"), fileName), "网盘访问密码错误");
    EXPECT_EQ(fileName, "previous.zip");
}

} // namespace

// A disk that passes every access code and serves one share page, so that what the resolver posts
// can be seen for a share URL that does not begin with the share-site prefix.
TEST(ShareLinkPosts, AShareUrlWithoutTheSitePrefixIsPostedWholeAndTheAccessCodeAsWritten) {
    test::TemporaryProgramDirectory program;
    test::StandInServer server;
    // The mirror redirects to a page on the pan7 subdomain, and the later requests go to that
    // subdomain.
    server.Get(R"(mirror\.localhost)", "/s/Ab", [&](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("http://pan7." + server.HostAndPort("disk.localhost") + "/share/x", 302);
    });
    server.Post(R"(pan7\.disk\.localhost)", "/share/verifyPassword",
                [](const httplib::Request&, httplib::Response& response) {
                    // errno 0 passes the check, and SID is the cookie it sets.
                    response.set_header("Set-Cookie", "SID=1");
                    response.set_content(R"({"errno":0,"err_msg":"\u64cd\u4f5c\u6210\u529f"})",
                                         "application/json");
                });
    server.Get(R"(pan7\.disk\.localhost)", "/share/x",
               [](const httplib::Request&, httplib::Response& response) {
                   // The resolver takes 42, f.zip and t9 from these quoted fields, as the posted
                   // body and the file name below show.
                   response.set_content("nid : '42', name : 'f.zip', download_permit_token: 't9'",
                                        "text/html");
               });
    server.Post(R"(pan7\.disk\.localhost)", "/share/downloadfile/",
                [](const httplib::Request&, httplib::Response& response) {
                    response.set_content(R"({"downloadurl":"http:\/\/h\/f.zip"})", "application/json");
                });
    server.Start();
    program.SetSetting("CloudDiskHost", server.HostAndPort("disk.localhost"));

    const Text shareUrl = "http://" + server.HostAndPort("mirror.localhost") + "/s/Ab";
    Text fileName;
    // Everything after the marker, trailing space and line end included, is taken as the access
    // code "12 \r\n".
    EXPECT_EQ(ResolveShareLink(shareUrl + "  访问密码 12 \r\n", fileName), "http://h/f.zip");
    EXPECT_EQ(fileName, "f.zip");

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The share URL lacks the site prefix, so the check posts it whole as shorturl and the
    // download post sends an empty shorturl.
    EXPECT_EQ(requests[1].body, "shorturl=" + shareUrl + "&linkpassword=12 \r\n");
    EXPECT_EQ(requests[3].body, "shorturl=&nid=42&download_permit_token=t9");
}
