/*
 * Drives the main window's tab control, menu, logo and buttons through the platform's property and
 * event calls, then checks the window's properties, message boxes and opened addresses. Every test
 * shares one window session opened in SetUp, so a test that changes program state (DatabaseLoaded,
 * GameDirectory, HeroCount, the page) sets it back at its end for the tests after it.
 */
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/storage/record_db_builder.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "shell/main_window.h"
#include "state/program_state.h"
#include "support/main_window_session.h"
#include "support/stand_in_pictures.h"
#include "support/ui_session.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

using platform::FieldType;
using platform::Text;

const Text Tabs = "英雄框架选择夹";
const Text Marker = "选择夹热点";

class MainWindowTest : public testing::Test {
  protected:
    // Open returns a reference to a session that outlives the test, so m_session only borrows it;
    // the directory given here is what the creation test expects in the directory box.
    void SetUp() override { m_session = &test::MainWindowSession::Open("C:\\Games\\LOL"); }

    static int Page() { return platform::ReadPropertyInt(state::MainWindow, Tabs, platform::PropValue); }
    static int MarkerTop() { return platform::ReadPropertyInt(state::MainWindow, Marker, platform::PropTop); }

    // As the user does it: the tab control shows the page, then tells its handler.
    static void ChoosePage(int page) {
        // The value is written before the event so that the handler sees the new page; a refused
        // page then shows as the handler setting the value back to 1.
        platform::WriteProperty(state::MainWindow, Tabs, platform::PropValue, page);
        platform::RaiseEvent(state::MainWindow, Tabs, 10, {page});
    }

    test::MainWindowSession* m_session = nullptr;
};

TEST_F(MainWindowTest, CreationSetsUpTheMenuMarkerAndGameDirectory) {
    EXPECT_EQ(m_session->MarkerTopAtCreation(), 115);
    EXPECT_EQ(m_session->DirectoryBoxAtCreation(), "C:\\Games\\LOL");
    EXPECT_EQ(platform::MenuItemTitles(state::MainMenu), (std::vector<Text>{"官方网站", "留言反馈"}));
}

TEST_F(MainWindowTest, PageGateNeedsTheDatabaseAndTheGameDirectory) {
    struct Case {
        int databaseLoaded;
        Text gameDirectory;
        int chosen;
        int pageAfter;
        int markerAfter;
        std::optional<Text> message; // style 64, title "提示"
    };
    // The marker starts at 137 in every case, so that a case that must not move it shows it.
    const Case cases[] = {
        {0, "C:\\Games\\LOL", 2, 1, 160, Text("数据库尚未加载！")},
        {0, "C:\\Games\\LOL", 3, 1, 160, Text("数据库尚未加载！")},
        {0, "", 2, 1, 160, Text("数据库尚未加载！")},
        {0, "", 3, 1, 160, Text("数据库尚未加载！")},
        {1, "", 2, 1, 160, Text("未获取到游戏目录,请手动选择!")},
        {1, "", 3, 1, 160, std::nullopt},
        {0, "", 1, 1, 115, std::nullopt},
        {1, "C:\\Games\\LOL", 1, 1, 115, std::nullopt},
    };
    // Each case starts on page 1 with the marker at 137. Tracing the rows: without the database,
    // pages 2 and 3 fall back to page 1 with the marker at 160 and one box; with the database but
    // no directory, page 2 is refused with its own box and page 3 is refused without one; both
    // page-1 rows put the marker at 115.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded " << c.databaseLoaded << " directory '" << c.gameDirectory
                                        << "' page " << c.chosen);
        // Made inside the loop, so each case compares only its own boxes.
        test::MessageBoxRecorder boxes;
        platform::WriteProperty(state::MainWindow, Tabs, platform::PropValue, 1);
        platform::WriteProperty(state::MainWindow, Marker, platform::PropTop, 137);
        state::DatabaseLoaded = c.databaseLoaded;
        state::GameDirectory = c.gameDirectory;

        ChoosePage(c.chosen);

        EXPECT_EQ(Page(), c.pageAfter);
        EXPECT_EQ(MarkerTop(), c.markerAfter);
        std::vector<test::RecordedBox> expected;
        if (c.message)
            expected.push_back({*c.message, 64, "提示"});
        EXPECT_EQ(boxes.Boxes(), expected);
    }
    // The last case already leaves the session's game directory, so only DatabaseLoaded needs
    // resetting.
    state::DatabaseLoaded = 0;
}

TEST_F(MainWindowTest, ChoosingHomeAfterARefusalMovesTheMarkerBack) {
    test::MessageBoxRecorder boxes;
    state::DatabaseLoaded = 0;
    ChoosePage(2);
    // ASSERT, since without the refusal's 160 a marker at 115 afterwards would prove nothing.
    ASSERT_EQ(MarkerTop(), 160);
    ChoosePage(1);
    EXPECT_EQ(MarkerTop(), 115);
}

// With the database loaded and the game directory known, the interface page opens on the preview of
// its current sub-page.
TEST_F(MainWindowTest, OpeningTheInterfacePageShowsItsSubPagesPreview) {
    const std::string preview = test::MakePicture(84, 63);
    m_session->Pictures().AddPicture("/ui/5.jpg", preview);
    m_session->Program().SetSetting("UiPreviewUrl5", m_session->Pictures().Url("/ui/5.jpg"));
    // Picture box 5 is emptied first, so a preview there can only come from opening page 3 on
    // sub-page 5, fetched from the address stored under UiPreviewUrl5.
    platform::WriteProperty(state::MainWindow, "选择夹EX1", platform::PropValue, 5);
    platform::WriteProperty(state::MainWindow, "图片框EX5", platform::PropPicture, Text());
    state::DatabaseLoaded = 1;
    state::GameDirectory = Text("C:\\Games\\LOL");

    ChoosePage(3);

    EXPECT_EQ(Page(), 3);
    // PumpUntil, because the picture may arrive after ChoosePage returns.
    EXPECT_TRUE(test::PumpUntil([&] {
        return platform::ReadPropertyText(state::MainWindow, "图片框EX5", platform::PropPicture) == preview;
    }));
    ChoosePage(1);
    state::DatabaseLoaded = 0;
}

TEST_F(MainWindowTest, OpeningTheHeroPageFillsTheHeroList) {
    const std::filesystem::path database = m_session->Program().Path() / "heroes.edb";
    // Two records with only field 1 set, and HeroCount set to match, so the list's second item
    // comes from the second record.
    ASSERT_TRUE(platform::BuildRecordDatabase(
        database, "514230", {{1, FieldType::String}, {2, FieldType::String}, {24, FieldType::Int}},
        {{{1, Text("青岚剑客")}}, {{1, Text("赤焰法师")}}}));
    ASSERT_TRUE(platform::DbOpen(platform::PathText(database), "514230"));
    state::HeroCount = 2;
    state::DatabaseLoaded = 1;
    state::GameDirectory = platform::PathText(m_session->Program().Path());
    test::MessageBoxRecorder boxes;

    ChoosePage(2);

    EXPECT_EQ(Page(), 2);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Item 2 holds the second record's field 1 in column 1 and "2" in column 3.
    EXPECT_EQ(platform::exui_quwenben_IconboxEx(state::MainWindow, "英雄图标框", 2, 1), "赤焰法师");
    EXPECT_EQ(platform::exui_quwenben_IconboxEx(state::MainWindow, "英雄图标框", 2, 3), "2");

    ChoosePage(1);
    platform::DbClose();
    state::DatabaseLoaded = 0;
    state::HeroCount = 0;
    state::GameDirectory = Text("C:\\Games\\LOL");
}

TEST_F(MainWindowTest, OfficialSiteOpensFromTheMenuAndTheLogo) {
    test::UrlRecorder urls;
    platform::ChooseMenuItem(state::MainMenu, 1);
    platform::RaiseEvent(state::MainWindow, "顶部logo", 4);
    // Values the menu does not hold do nothing.
    shell::OnMainMenuItem(3);
    shell::OnMainMenuItem(0);
    EXPECT_EQ(urls.Opened(), (std::vector<Text>{test::MainWindowSession::OfficialSite,
                                                test::MainWindowSession::OfficialSite}));
    EXPECT_FALSE(platform::WindowExists(state::FeedbackWindow));
}

TEST_F(MainWindowTest, FeedbackItemOpensTheFeedbackWindowModally) {
    std::atomic<bool> sawWindow{false};
    // The modal call returns only once the window is closed, so a worker closes it.
    std::thread user([&] {
        // A yield loop, because the menu choice below, run after the thread starts, creates the
        // window only later.
        while (!platform::WindowExists(state::FeedbackWindow))
            std::this_thread::yield();
        sawWindow = true;
        platform::RaiseEvent(state::FeedbackWindow, "按钮EX5", 0);
    });
    platform::ChooseMenuItem(state::MainMenu, 2);
    user.join();
    EXPECT_TRUE(sawWindow);
    EXPECT_FALSE(platform::WindowExists(state::FeedbackWindow));
    EXPECT_TRUE(platform::WindowExists(state::MainWindow));
}

TEST_F(MainWindowTest, MinimiseButtonMinimisesTheWindow) {
    platform::RaiseEvent(state::MainWindow, "最小化按钮", 0);
    EXPECT_EQ(platform::ReadWindowProperty(state::MainWindow, platform::PropWindowState), 2);
    // Puts the window state back to 0 for the tests that share this window.
    platform::WriteWindowProperty(state::MainWindow, platform::PropWindowState, 0);
}

} // namespace
