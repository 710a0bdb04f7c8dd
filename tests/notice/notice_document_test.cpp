/*
 * Checks how the published notice is read. ReadNoticeHead and ReadNoticeAdvertisements take each
 * value from the document text between a start marker and an end marker. DatabaseShareLink joins
 * the share code and the access code into a link on the cloud disk host. The document is read in
 * its escaped form, with backslashes before quotes and slashes, and several end markers rely on
 * that. NoticeDocumentUrl builds the address from the NoticeHost and NoticeId settings, and
 * FetchNoticeDocument fetches the text with one GET, giving the empty text when nothing can be
 * fetched.
 */
#include "notice/notice_document.h"
#include "support/refusing_port.h"
#include "support/stand_in_notice.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"

#include <gtest/gtest.h>

namespace {

using platform::Text;

// The cloud disk host. The share code's start marker and the share link are both built from it, so
// the expected values below contain it.
const Text DiskHost = "disk.localhost:4711";

class NoticeDocumentTest : public testing::Test {
  protected:
    // Each test starts with CloudDiskHost set, because ShareCodeStart and DatabaseShareLink read
    // it from the settings.
    void SetUp() override { m_program.SetSetting("CloudDiskHost", DiskHost); }

    test::TemporaryProgramDirectory m_program;
};

// A note as the maker fills it, with a distinct value behind every key.
test::NoticeNote FullNote() {
    test::NoticeNote note;
    note.programVersion = "5";
    note.officialSite = "http://www.site.localhost/lol/";
    note.dataVersion = "7";
    note.shareCode = "Db7xQ";
    note.accessCode = "4821";
    note.heroCount = "126";
    note.updatePrompt = "发现新版本，点击是前往官网下载！";
    for (std::size_t i = 0; i < 8; ++i) {
        const Text n = std::to_string(i + 1);
        // Values are numbered from 1, so neighbouring slots differ and a value read from the wrong
        // slot fails the comparison.
        note.adCaptions[i] = "广告" + n + " 限时活动";
        note.adLinks[i] = "http://ads.localhost/text" + n + "?from=notice";
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const Text n = std::to_string(i + 1);
        note.pictureLinks[i] = "http://ads.localhost/picture" + n;
        note.pictureAddresses[i] = "http://pictures.localhost/ad" + n + ".jpg";
    }
    return note;
}

// Every value of the head, each reported on its own.
void ExpectHead(const notice::NoticeHead& head, const notice::NoticeHead& expected) {
    EXPECT_EQ(head.programVersion, expected.programVersion);
    EXPECT_EQ(head.officialSiteUrl, expected.officialSiteUrl);
    EXPECT_EQ(head.dataVersion, expected.dataVersion);
    EXPECT_EQ(head.shareCode, expected.shareCode);
    EXPECT_EQ(head.accessCode, expected.accessCode);
    EXPECT_EQ(head.heroCount, expected.heroCount);
    EXPECT_EQ(head.updatePrompt, expected.updatePrompt);
}

TEST_F(NoticeDocumentTest, ReadsEveryValueOfARealisticEscapedNote) {
    const test::NoticeNote note = FullNote();
    // EscapedNotice writes the note as the maker publishes it, with the share address on DiskHost.
    const Text document = test::EscapedNotice(note, DiskHost);
    // The markers match the escaped form: the document really is escaped.
    ASSERT_NE(document.find("<a href=\\\"http://www.site.localhost/lol/\\\""), Text::npos);
    ASSERT_NE(document.find("Db7xQ<\\/span>"), Text::npos);

    const notice::NoticeHead head = notice::ReadNoticeHead(document);
    ExpectHead(head, {.programVersion = 5,
                      .officialSiteUrl = "http://www.site.localhost/lol/",
                      .dataVersion = 7,
                      .shareCode = "Db7xQ",
                      .accessCode = "4821",
                      .heroCount = 126,
                      .updatePrompt = "发现新版本，点击是前往官网下载！"});
    // The link uses plain http, although the share code was found after an https address. Two
    // spaces and 访问密码 separate the share code from the access code.
    EXPECT_EQ(notice::DatabaseShareLink(head.shareCode, head.accessCode),
              "http://disk.localhost:4711/Db7xQ  访问密码 4821");

    const notice::NoticeAdvertisements ads = notice::ReadNoticeAdvertisements(document);
    for (std::size_t i = 0; i < 8; ++i) {
        // A failure names the slot, counted from 1.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ads.captions[i], note.adCaptions[i]);
        EXPECT_EQ(ads.links[i], note.adLinks[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ads.pictureLinks[i], note.pictureLinks[i]);
        EXPECT_EQ(ads.pictureAddresses[i], note.pictureAddresses[i]);
    }
}

TEST_F(NoticeDocumentTest, AnEmptyDocumentGivesZerosAndEmptyTexts) {
    const notice::NoticeHead head = notice::ReadNoticeHead("");
    // An empty document gives a default head: zero numbers and empty texts.
    ExpectHead(head, {});
    // With both codes empty, the link still has its host and its separator.
    EXPECT_EQ(notice::DatabaseShareLink(head.shareCode, head.accessCode),
              "http://disk.localhost:4711/  访问密码 ");

    // Text that holds none of the keys reads as empty captions, links and picture addresses.
    const notice::NoticeAdvertisements ads = notice::ReadNoticeAdvertisements("<div>no keys at all</div>");
    for (const Text& value : ads.captions)
        EXPECT_EQ(value, "");
    for (const Text& value : ads.links)
        EXPECT_EQ(value, "");
    for (const Text& value : ads.pictureAddresses)
        EXPECT_EQ(value, "");
}

// A document and the head expected from it. Fields the initializer leaves out are expected to be
// zero or empty.
struct HeadCase {
    const char* what;
    Text document;
    notice::NoticeHead head;
};

TEST_F(NoticeDocumentTest, HeadValuesAtTheirEdges) {
    // Each case isolates one rule. The first occurrence of a marker wins. Numbers skip leading
    // spaces and read as 0 when the bars follow at once. A start without its end gives nothing.
    // Texts keep their spaces. The access code is whatever follows the first 访问密码 up to two bars,
    // even when that lies inside the update prompt.
    const HeadCase cases[] = {
        {"first of two markers wins",
         "版本号=7||版本号=9||英雄数量=3||英雄数量=4||",
         {.programVersion = 7, .heroCount = 3}},
        {"version with a space before the number", "版本号= 6||", {.programVersion = 6}},
        {"version followed at once by its bars", "版本号=||", {}},
        {"start marker without its end", "版本号=6 and no bars", {}},
        {"first 访问密码 counts, also inside another value",
         "更新提示=记住访问密码ab||<p>访问密码4821||</p>",
         {.accessCode = "ab", .updatePrompt = "记住访问密码ab"}},
        {"access code taken exactly as it stands", "<p>访问密码： 4821 ||</p>", {.accessCode = "： 4821 "}},
        {"values keep their spaces; numbers skip leading ones",
         "英雄数量= 12 ||更新提示= 快更新 ||",
         {.heroCount = 12, .updatePrompt = " 快更新 "}},
        {"share code ends at the escaped closing tag",
         "<span>https://disk.localhost:4711/Ab9<\\/span>",
         {.shareCode = "Ab9"}},
        {"unescaped closing tag gives no share code", "<span>https://disk.localhost:4711/Ab9</span>", {}},
        {"share address over plain http is not found", "<span>http://disk.localhost:4711/Ab9<\\/span>", {}},
        {"share address of another host is not found", "<span>https://other.localhost/Ab9<\\/span>", {}},
        {"website ends at the escaped quote",
         "官方网站=<a href=\\\"http://site.localhost/\\\">x<\\/a>",
         {.officialSiteUrl = "http://site.localhost/"}},
        {"website with escaped slashes ends at the first backslash",
         "官方网站=<a href=\\\"http:\\/\\/site.localhost\\/\\\">",
         {.officialSiteUrl = "http:"}},
        {"website written with a plain quote is not found",
         "官方网站=<a href=\"http://site.localhost/\">",
         {}},
        {"case is respected", "<span>HTTPS://DISK.LOCALHOST:4711/Ab9<\\/span>", {}},
    };
    // The share code is found only after https on the disk host, with the same case, and ends only
    // at the escaped closing span tag. The website ends at its first backslash, so an address with
    // escaped slashes is cut after "http:".
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectHead(notice::ReadNoticeHead(c.document), c.head);
    }
}

TEST_F(NoticeDocumentTest, AMissingShareCodeStillBuildsTheLinkOverPlainHttp) {
    // The closing tag here is unescaped, so no share code is read, but the access code still is.
    const notice::NoticeHead head =
        notice::ReadNoticeHead("<span>https://disk.localhost:4711/Ab9</span>访问密码1234||");
    EXPECT_EQ(notice::DatabaseShareLink(head.shareCode, head.accessCode),
              "http://disk.localhost:4711/  访问密码 1234");
}

struct LinkCase {
    const char* what;
    Text document;
    std::size_t ad; // 0-based
    Text link;
};

TEST_F(NoticeDocumentTest, LinksEndAtTheirOwnRunsOfBars) {
    // Link slots differ in their end markers. Slots 1, 3, 5 and 8 end at the first run of four
    // bars. Slot 2 ends only at a run of eight, so shorter runs stay inside its value, and it
    // reads as empty when no run of eight follows.
    const LinkCase cases[] = {
        {"link 1 ends at the first two of four bars", "文字广告位链接1=http://a.localhost/||||", 0,
         "http://a.localhost/"},
        {"link 3 keeps an inner run of two bars", "文字广告位链接3=http://a.localhost/?x=1||y=2||||", 2,
         "http://a.localhost/?x=1||y=2"},
        {"link 2 runs on to its eight bars", "文字广告位链接2=http://b.localhost/||文字广告位3=c||||||||", 1,
         "http://b.localhost/||文字广告位3=c"},
        {"link 2 with two bars only and no run of eight is empty", "文字广告位链接2=http://b.localhost/||", 1,
         ""},
        {"link 8 ends at four bars", "文字广告位链接8=http://h.localhost/|||||||", 7, "http://h.localhost/"},
        {"first of two link keys wins", "文字广告位链接5=first||||文字广告位链接5=second||||", 4, "first"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(notice::ReadNoticeAdvertisements(c.document).links[c.ad], c.link);
    }
    // Captions, picture links and picture addresses end at two bars.
    const notice::NoticeAdvertisements ads = notice::ReadNoticeAdvertisements(
        "文字广告位4=夏日||||图片广告位2=http://p.localhost/||||广告位图片3=a.jpg||||");
    EXPECT_EQ(ads.captions[3], "夏日");
    EXPECT_EQ(ads.pictureLinks[1], "http://p.localhost/");
    EXPECT_EQ(ads.pictureAddresses[2], "a.jpg");
}

TEST_F(NoticeDocumentTest, TheKeysAreTheBytesTheMakerWrites) {
    // Byte lengths in GBK: the website's start marker ends with a backslash and a quote.
    EXPECT_EQ(Text(notice::OfficialSiteKey.start).size(), 19u);
    EXPECT_EQ(Text(notice::OfficialSiteKey.start).substr(17), "\x5C\x22");
    EXPECT_EQ(Text(notice::OfficialSiteKey.end), "\x5C");
    EXPECT_EQ(Text(notice::ShareCodeEnd), "\x3C\x5C\x2Fspan>");
    // The share code's start marker is https, then the CloudDiskHost setting, then a slash.
    EXPECT_EQ(notice::ShareCodeStart(), "https://disk.localhost:4711/");
}

TEST_F(NoticeDocumentTest, TheAddressComesFromTheSettings) {
    m_program.SetSetting("NoticeHost", "notice.localhost:8080");
    m_program.SetSetting("NoticeId", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(notice::NoticeDocumentUrl(),
              "http://notice.localhost:8080/yws/public/note/0123456789abcdef0123456789abcdef");
}

TEST_F(NoticeDocumentTest, FetchesTheNoteAndConvertsItToGbk) {
    test::StandInServer server;
    test::StandInNotice notice;
    server.Add(notice);
    server.Start();
    m_program.SetSetting("NoticeHost", notice.Host());
    m_program.SetSetting("NoticeId", notice.NoteId());
    notice.SetDocument(test::EscapedNotice(FullNote(), DiskHost));

    // The readers' markers are GBK bytes, so the prompt, share code and caption are found only
    // when the fetched text comes back in that encoding.
    const Text document = notice::FetchNoticeDocument();
    const notice::NoticeHead head = notice::ReadNoticeHead(document);
    EXPECT_EQ(head.updatePrompt, "发现新版本，点击是前往官网下载！");
    EXPECT_EQ(head.shareCode, "Db7xQ");
    EXPECT_EQ(notice::ReadNoticeAdvertisements(document).captions[0], "广告1 限时活动");

    const auto requests = server.Requests();
    // Exactly one GET, sent to the note's path.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/yws/public/note/" + notice.NoteId());
}

TEST_F(NoticeDocumentTest, ANoteThatCannotBeFetchedIsTheEmptyText) {
    test::RefusingPort port;
    // No connection succeeds on this port, so the fetch fails and yields the empty text.
    m_program.SetSetting("NoticeHost", "notice.localhost:" + std::to_string(port.Port()));
    EXPECT_EQ(notice::FetchNoticeDocument(), "");
}

} // namespace
