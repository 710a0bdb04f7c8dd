#include "notice/advertisements.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/stand_in_notice.h"
#include "support/stand_in_pictures.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"
#include "support/ui_session.h"

#include <gtest/gtest.h>

namespace {

using platform::Text;

// Colours as the label's text-colour property reads them back; Red is what a label shows after
// event 3 or 4, Blue after event 2.
constexpr int Blue = 0xFF0000;
constexpr int Red = 0x0000FF;

// Helpers for control names: N(3) gives "3", Label(3) gives "广告位3", Picture(3) gives "图片广告3".
Text N(int n) {
    return std::to_string(n);
}
Text Label(int n) {
    return "广告位" + N(n);
}
Text Picture(int n) {
    return "图片广告" + N(n);
}

class AdvertisementsTest : public testing::Test {
  protected:
    // Loading the window and registering handlers once per suite; every test then shares that same
    // window and its controls.
    static void SetUpTestSuite() {
        test::StartRuntimeOnce();
        ASSERT_TRUE(platform::LoadWindow(state::MainWindow, false));
        notice::RegisterAdvertisementRoutines();
    }

    void SetUp() override {
        m_server.Add(m_pictures);
        m_server.Start();
        // The links are globals, so values left by an earlier test are cleared to keep them from
        // passing an expectation by chance.
        for (auto& link : state::TextAdLinks)
            link = Text();
        for (auto* link :
             {&state::PictureAd1Link, &state::PictureAd2Link, &state::PictureAd3Link, &state::PictureAd4Link})
            *link = Text();
    }

    test::TemporaryProgramDirectory m_program;
    test::StandInServer m_server;
    test::StandInPictures m_pictures;
};

TEST_F(AdvertisementsTest, TheStepWritesCaptionsLinksAndPictures) {
    const std::string banner = test::MakePicture(847, 64);
    const std::string side = test::MakePicture(504, 250, "PNG", 0xcc3333);
    m_pictures.AddPicture("/banner.jpg", banner);
    m_pictures.AddPicture("/side.png", side, "image/png");

    test::NoticeNote note;
    for (int n = 1; n <= 8; ++n) {
        note.adCaptions[n - 1] = "第" + N(n) + "号广告";
        note.adLinks[n - 1] = "http://ads.localhost/text/" + N(n);
    }
    for (int n = 1; n <= 4; ++n)
        note.pictureLinks[n - 1] = "http://ads.localhost/picture/" + N(n);
    // The third address has no picture behind it and the fourth is empty, giving one failed fetch
    // and one absent address.
    note.pictureAddresses = {m_pictures.Url("/banner.jpg"), m_pictures.Url("/side.png"),
                             m_pictures.Url("/gone.jpg"), ""};

    // The note is turned into notice text by test::EscapedNotice before it is parsed.
    notice::LoadAdvertisements(test::EscapedNotice(note, "disk.localhost"));

    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, Label(n), platform::PropValue),
                  note.adCaptions[n - 1]);
        EXPECT_EQ(state::TextAdLinks[n - 1].Get(), note.adLinks[n - 1]);
    }
    EXPECT_EQ(state::PictureAd1Link.Get(), "http://ads.localhost/picture/1");
    EXPECT_EQ(state::PictureAd2Link.Get(), "http://ads.localhost/picture/2");
    EXPECT_EQ(state::PictureAd3Link.Get(), "http://ads.localhost/picture/3");
    EXPECT_EQ(state::PictureAd4Link.Get(), "http://ads.localhost/picture/4");

    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, Picture(1), platform::PropPicture), banner);
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, Picture(2), platform::PropPicture), side);
    // The body of a reply is taken whatever its status; no address gives no picture.
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, Picture(3), platform::PropPicture),
              "no such picture");
    // An empty address leaves the picture empty.
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, Picture(4), platform::PropPicture), "");
}

TEST_F(AdvertisementsTest, ANoticeWithoutAdvertisementsEmptiesThePlaceholders) {
    // Each picture starts filled, so the test can see the empty notice clear it.
    for (int n = 1; n <= 4; ++n)
        platform::WriteProperty(state::MainWindow, Picture(n), platform::PropPicture,
                                test::MakePicture(8, 8));

    // An empty notice must empty every caption, text link and picture.
    notice::LoadAdvertisements("");

    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, Label(n), platform::PropValue), "");
        EXPECT_EQ(state::TextAdLinks[n - 1].Get(), "");
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, Picture(n), platform::PropPicture), "");
    EXPECT_EQ(state::PictureAd1Link.Get(), "");
}

TEST_F(AdvertisementsTest, LabelsChangeColourWithTheMouseAndOpenOnPress) {
    test::UrlRecorder opened;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        state::TextAdLinks[n - 1] = "http://ads.localhost/text/" + N(n);

        // Event 2 turns the caption Blue and event 3 turns it back to Red.
        platform::RaiseEvent(state::MainWindow, Label(n), 2);
        EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, Label(n), platform::PropTextColour), Blue);
        platform::RaiseEvent(state::MainWindow, Label(n), 3);
        EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, Label(n), platform::PropTextColour), Red);

        platform::RaiseEvent(state::MainWindow, Label(n), 2);
        // Event 4 after event 2 leaves the caption Red and opens its link.
        platform::RaiseEvent(state::MainWindow, Label(n), 4);
        EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, Label(n), platform::PropTextColour), Red);
        // The recorder keeps every URL across the loop, so after label n it holds n entries, the
        // last being label n's link.
        ASSERT_EQ(opened.Opened().size(), static_cast<std::size_t>(n));
        EXPECT_EQ(opened.Opened().back(), "http://ads.localhost/text/" + N(n));
    }
}

TEST_F(AdvertisementsTest, PicturesOpenOnReleaseOnly) {
    test::UrlRecorder opened;
    state::PictureAd1Link = Text("http://ads.localhost/picture/1");
    state::PictureAd2Link = Text("http://ads.localhost/picture/2");
    state::PictureAd3Link = Text("http://ads.localhost/picture/3");
    state::PictureAd4Link = Text("http://ads.localhost/picture/4");
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Event 3 at point (5, 5) opens nothing; only the following event 4 opens the picture's
        // link.
        platform::RaiseEvent(state::MainWindow, Picture(n), 3, {5, 5});
        EXPECT_EQ(opened.Opened().size(), static_cast<std::size_t>(n - 1));
        platform::RaiseEvent(state::MainWindow, Picture(n), 4, {5, 5});
        ASSERT_EQ(opened.Opened().size(), static_cast<std::size_t>(n));
        EXPECT_EQ(opened.Opened().back(), "http://ads.localhost/picture/" + N(n));
    }
}

} // namespace
