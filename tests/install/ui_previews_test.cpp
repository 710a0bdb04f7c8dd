#include "install/ui_packs.h"
#include "install/ui_previews.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/download_stage.h"
#include "support/refusing_port.h"
#include "support/stand_in_pictures.h"
#include "support/ui_session.h"

#include <gtest/gtest.h>

namespace {

using platform::Text;

std::string PreviewPath(int page) {
    return "/album/" + std::to_string(page) + ".jpg";
}

// Seven previews of seven colours, each named by its sub-page's UiPreviewUrl setting.
class UiPreviewTest : public testing::Test {
  protected:
    void SetUp() override {
        for (int page = 1; page <= 7; ++page) {
            // The colour grows with the page, from 0x202020 for page 1 to 0xE0E0E0 for page 7, so
            // every page's bytes differ and showing a wrong page's picture fails the comparison.
            m_previews[page] = test::MakePicture(84, 63, "JPEG", 0x202020u * static_cast<unsigned>(page));
            m_pictures.AddPicture(PreviewPath(page), m_previews[page]);
            m_stage.Program().SetSetting("UiPreviewUrl" + std::to_string(page),
                                         m_pictures.Url(PreviewPath(page)));
        }
        install::RegisterUiPackRoutines();
        // A non-empty starting picture, so a test can tell a picture that was loaded or emptied
        // from one that was never touched.
        ShowPicture("not yet loaded");
    }

    static void ShowSubPage(int page) {
        platform::WriteProperty(state::MainWindow, "选择夹EX1", platform::PropValue, page);
    }
    static void ShowPicture(const platform::Bytes& bytes) {
        platform::WriteProperty(state::MainWindow, "图片框EX5", platform::PropPicture, bytes);
    }
    static platform::Bytes Picture() {
        return platform::ReadPropertyText(state::MainWindow, "图片框EX5", platform::PropPicture);
    }

    test::StandInPictures m_pictures;
    test::DownloadStage m_stage{&m_pictures};
    test::MessageBoxRecorder m_boxes;
    // Indexed by page number 1 to 7; slot 0 is never filled.
    std::string m_previews[8];
};

TEST_F(UiPreviewTest, EachSubPageShowsItsOwnPreview) {
    // Page 3 comes twice, so a page already visited must load again after page 7's picture
    // replaced it.
    for (int page : {1, 2, 3, 4, 5, 6, 7, 3}) {
        SCOPED_TRACE(page);
        ShowSubPage(page);
        platform::RaiseEvent(state::MainWindow, "选择夹EX1", 10, {page});
        // The picture arrives asynchronously, so the UI is pumped until it matches the page's
        // bytes.
        EXPECT_TRUE(test::PumpUntil([&] { return Picture() == m_previews[page]; }));
    }
}

TEST_F(UiPreviewTest, APreviewThatCannotBeFetchedLeavesThePictureEmpty) {
    // Nothing accepts connections on this port, so the fetch for sub-page 2 fails.
    test::RefusingPort closed;
    m_stage.Program().SetSetting("UiPreviewUrl2",
                                 "http://127.0.0.1:" + std::to_string(closed.Port()) + "/2.jpg");
    ShowSubPage(2);
    ASSERT_TRUE(test::RunWorker(install::LoadUiPreviewThreadEntry));

    // The failure replaces the placeholder with an empty picture and shows no message box.
    EXPECT_EQ(Picture(), "");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The user leaves sub-page 1 while its picture is still on the way: the later page's picture stays.
TEST_F(UiPreviewTest, APreviewArrivingAfterItsPageWasLeftIsNotShown) {
    m_stage.Server().Misbehave(PreviewPath(1), {.delay = std::chrono::milliseconds(600)});
    ShowSubPage(1);
    // Set after LoadUiPreview returns, so the UI thread can pump until the slow first load is
    // over.
    std::atomic<bool> firstDone{false};
    std::thread first([&] {
        install::LoadUiPreview();
        firstDone = true;
    });
    // A request at the server means the first load has already read sub-page 1 before the page
    // changes.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_stage.Server().Requests().empty(); }));

    ShowSubPage(2);
    ASSERT_TRUE(test::RunWorker(install::LoadUiPreview));
    EXPECT_EQ(Picture(), m_previews[2]);

    // The result is kept and the thread joined before asserting, because a failed ASSERT returns
    // at once and destroying a joinable std::thread calls std::terminate.
    const bool finished = test::PumpUntil([&] { return firstDone.load(); });
    first.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(Picture(), m_previews[2]);
}

} // namespace
