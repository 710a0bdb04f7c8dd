#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "catalogue/hero_search.h"
#include "downloads/pack_list.h"
#include "downloads/start_download.h"
#include "install/apply_skin.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/download_stage.h"
#include "support/main_window_controls.h"
#include "support/qt_runtime.h"
#include "support/skin_stage.h"
#include "support/thread_watch.h"
#include "support/ui_session.h"
#include "support/utf8_literal.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Text;
using test::Caption;
using test::Disabled;
using test::Value;
using Stage = test::SkinStage;

const Text Main = "MainWindow";
const Text Applying = "正在为您获取下载地址...";

// Handles events until `done` holds (qt_runtime.h and ui_session.h both offer a PumpUntil).
bool Eventually(const std::function<bool()>& done) {
    return test::PumpUntil(done, std::chrono::seconds(30));
}

std::string PackOf(const std::string& name) {
    return "PK the skin pack " + name;
}

// Three heroes whose skins the cloud disk shares:
//   record 1 青岚剑客: Qinglan1.zip, 青岚皮肤2.zip     record 2 赤焰法师: Chiyan1.zip
//   record 3 疾风剑豪: Jifeng1.zip, Jifeng2.zip, Jifeng3.zip
// The week's free heroes name 剑, which is 青岚剑客, the first record whose name holds it.
class ApplySkinTest : public testing::Test {
  protected:
    void SetUp() override {
        auto share = [&](const std::string& code, const std::string& name) {
            return m_stage.ShareSkin(code, name, PackOf(name));
        };
        m_stage.Page().OpenDatabase({
            Stage::Hero("青岚剑客", "Qinglan",
                        {share("Qing1", "Qinglan1.zip"), share("Qing2", test::Utf8(u8"青岚皮肤2.zip"))}),
            Stage::Hero("赤焰法师", "Chiyan", {share("Chi1", "Chiyan1.zip")}),
            Stage::Hero(
                "疾风剑豪", "Jifeng",
                {share("Ji1", "Jifeng1.zip"), share("Ji2", "Jifeng2.zip"), share("Ji3", "Jifeng3.zip")}),
        });
        m_stage.Page().GameSite().SetScript(
            test::StandInGameSite::WeeklyFreeScript({{test::Utf8(u8"剑"), "Qinglan"}}));
        catalogue::FillHeroList();
    }

    void TearDown() override { EXPECT_TRUE(Stage::WaitForApplyEnd()); }

    static void ShowStatus(const Text& text) {
        platform::WriteProperty(Main, "标签EX2", platform::PropValue, text);
    }

    // Picks the hero and the skin as the user does, applies and waits for the end of the apply.
    void Apply(int heroItem, int skin) {
        Stage::ClickHero(heroItem);
        Stage::ClickSkin(skin);
        Stage::ClickApply();
        ASSERT_TRUE(Stage::WaitForApplyEnd());
    }

    static platform::kit::KitIconbox* Skins() { return test::IconList(Main, catalogue::SkinList); }
    static platform::kit::KitIconbox* Heroes() { return test::IconList(Main, catalogue::HeroList); }
    static bool SkinMarked(int item, int cell = 2) {
        return Skins()->CellValue(item, cell) == state::AppliedMarkBitmap && state::AppliedMarkBitmap > 0;
    }
    static double AppliedSkin(int record) { return platform::DbReadNumberOf(record, 24); }

    test::SkinStage m_stage;
    test::MessageBoxRecorder m_boxes;
};

TEST_F(ApplySkinTest, NoClickTakesWhileNoSkinIsPickedOrAnApplyIsUnderWay) {
    struct Case {
        const char* what;
        int pickedSkin;
        int disabled;
    };
    const Case cases[] = {{"no skin picked", 0, 0}, {"an apply under way", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage::ClickHero(3);
        state::PickedSkin = c.pickedSkin;
        test::Set("按钮EX1", platform::PropDisabled, c.disabled);
        const int cells = Skins()->CellCount();
        // An apply's worker begins by waiting for the UI thread, which the test holds: a worker the
        // click started is still running when the threads are looked at, however slow its start.
        test::ThreadWatch threads;
        Stage::ClickApply();
        const std::vector<int> started = threads.Started();

        EXPECT_THAT(started, testing::IsEmpty());
        EXPECT_EQ(Disabled("按钮EX1"), c.disabled);
        EXPECT_EQ(Caption("标签EX2"), "");
        EXPECT_EQ(Skins()->CellCount(), cells);
        EXPECT_EQ(AppliedSkin(3), 0);
        EXPECT_FALSE(Stage::HeroMarked(3));
        // An apply started all the same runs to its end here, not into the next case or the stage's end.
        if (!started.empty())
            Stage::WaitForApplyEnd();
    }
    test::Set("按钮EX1", platform::PropDisabled, 0);
    EXPECT_EQ(m_stage.Requests("/share/"), 0);
    EXPECT_TRUE(m_stage.PackList().empty());
}

// The first apply downloads the pack into the Game folder and lists it; the second finds it there,
// asks the resolver all the same and only writes the pack list anew.
TEST_F(ApplySkinTest, TheSameSkinTwiceDownloadsOnceAndListsTwice) {
    m_stage.Server().Misbehave("/file/", {.delay = std::chrono::milliseconds(600), .times = 1});
    Stage::ClickHero(3);
    Stage::ClickSkin(2);
    Stage::ClickApply();
    EXPECT_EQ(Disabled("按钮EX1"), 1);
    // While the file is held back: the marks and field 24 are set, the progress timer ticks.
    ASSERT_TRUE(Eventually([&] { return m_stage.Requests("/file/") > 0; }));
    EXPECT_EQ(Caption("标签EX2"), "已获取到下载地址");
    EXPECT_EQ(Value("时钟1"), 1000);
    EXPECT_EQ(Disabled("按钮EX1"), 1);
    EXPECT_EQ(AppliedSkin(3), 2);
    EXPECT_TRUE(SkinMarked(2));
    EXPECT_EQ(Skins()->Selected(), 2);
    EXPECT_TRUE(Stage::HeroMarked(3));
    EXPECT_FALSE(Stage::HeroMarked(1));

    ASSERT_TRUE(Stage::WaitForApplyEnd());
    EXPECT_EQ(Caption("标签EX2"), "应用：疾风剑豪 成功!");
    EXPECT_EQ(m_stage.PackList(), Stage::Listed("Jifeng2.zip"));
    EXPECT_EQ(test::DownloadStage::ReadFile(m_stage.InGameFolder("Jifeng2.zip")), PackOf("Jifeng2.zip"));
    EXPECT_EQ(Value("时钟1"), 0);
    EXPECT_EQ(Value("进度条EX1"), 0);
    EXPECT_EQ(state::CurrentDownloadName.Get(), "Jifeng2.zip");

    fs::remove(m_stage.GameFolder() / "ClientZips.txt");
    ShowStatus("");
    Stage::ClickApply();
    ASSERT_TRUE(Stage::WaitForApplyEnd());
    EXPECT_EQ(Caption("标签EX2"), "应用：疾风剑豪 成功!");
    EXPECT_EQ(m_stage.PackList(), Stage::Listed("Jifeng2.zip"));
    EXPECT_EQ(m_stage.Requests("/share/verifyPassword"), 2);
    EXPECT_EQ(m_stage.Requests("/file/"), 1);
    // Two applies for the same skin append two mark cells; the mark stays in cell 2.
    EXPECT_EQ(Skins()->CellCount(), 3);
    EXPECT_TRUE(SkinMarked(2));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The pack list holds the name's bytes as the cloud disk gave it, GBK for a Chinese name: the base
// list, CR LF and the name, 669 bytes and the name's length.
TEST_F(ApplySkinTest, AnExistingPackIsListedWithoutADownload) {
    struct Case {
        int heroItem;
        int skin;
        std::string fileName; // UTF-8, as in the Game folder
        Text listed;          // GBK
        std::size_t size;
        Text hero;
    };
    const Case cases[] = {
        {2, 1, "Chiyan1.zip", "Chiyan1.zip", 680, "赤焰法师"},
        {1, 2, test::Utf8(u8"青岚皮肤2.zip"),
         "\xC7\xE0\xE1\xB0\xC6\xA4\xB7\xF4"
         "2.zip",
         682, "青岚剑客"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        std::ofstream(m_stage.InGameFolder(c.fileName)) << "a pack downloaded before";
        ShowStatus("");
        Apply(c.heroItem, c.skin);

        EXPECT_EQ(Caption("标签EX2"), "应用：" + c.hero + " 成功!");
        EXPECT_EQ(m_stage.PackList(), Stage::Listed(c.listed));
        EXPECT_EQ(m_stage.PackList().size(), c.size);
        EXPECT_EQ(test::DownloadStage::ReadFile(m_stage.InGameFolder(c.fileName)),
                  "a pack downloaded before");
        EXPECT_EQ(Value("时钟1"), 0);
        EXPECT_EQ(AppliedSkin(c.heroItem), c.skin);
    }
    EXPECT_EQ(m_stage.Requests("/share/verifyPassword"), 2);
    EXPECT_EQ(m_stage.Requests("/file/"), 0);
}

// A pack list that the user made read-only is left as it is, as a folder where the file should be.
TEST_F(ApplySkinTest, APackListThatCannotBeWrittenIsReported) {
    std::ofstream(m_stage.InGameFolder("Chiyan1.zip")) << "a pack downloaded before";
    const fs::path list = m_stage.GameFolder() / "ClientZips.txt";
    std::ofstream(list) << "the user's own list";
    fs::permissions(list, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Apply(2, 1);
    EXPECT_EQ(Caption("标签EX2"), "写入配置文件失败!");
    EXPECT_EQ(Disabled("按钮EX1"), 0);
    EXPECT_EQ(m_stage.PackList(), "the user's own list");

    fs::remove(list);
    fs::create_directories(list);
    ShowStatus("");
    Apply(2, 1);
    EXPECT_EQ(Caption("标签EX2"), "写入配置文件失败!");
    EXPECT_EQ(Disabled("按钮EX1"), 0);
}

// Whatever the link gives instead of a skin pack, the apply ends as a failed lookup: the marks and
// field 24 stay, nothing is downloaded or listed, the button takes clicks again. A name that could
// leave the Game folder or add a line to the pack list is no pack's name, even when a file of that
// name is there.
TEST_F(ApplySkinTest, ALookupThatFindsNoSkinPackKeepsTheMarksAndFreesTheButton) {
    std::ofstream(m_stage.Page().GameDirectory() / "Outside.zip") << "not a pack of the Game folder";
    struct Case {
        const char* what;
        Text link;
    };
    const Case cases[] = {
        {"a wrong access code", m_stage.Disk().ShareLink("Ji1", "0000")},
        {"no access code", "http://" + m_stage.Disk().Host() + "/Ji1"},
        {"an empty link", ""},
        {"a name that leaves the folder", m_stage.ShareSkin("Up", "../Outside.zip", "PK")},
        {"a name of two lines", m_stage.ShareSkin("Lines", "Jifeng1.zip\r\nYasuo.zip", "PK")},
        {"an interface pack's name", m_stage.ShareSkin("Ui", "ui3.zip", "PK")},
        {"the database's name", m_stage.ShareSkin("Db", "sj.edb", "PK")},
        {"no name", m_stage.ShareSkin("Bare", "", "PK")},
    };
    // One hero for each case, its one skin's link the case's.
    std::vector<platform::RecordValues> heroes;
    for (const Case& c : cases)
        heroes.push_back(Stage::Hero(c.what, "Jifeng", {c.link}));
    m_stage.Page().OpenDatabase(heroes);
    catalogue::FillHeroList();

    for (int item = 1; item <= static_cast<int>(std::size(cases)); ++item) {
        SCOPED_TRACE(cases[item - 1].what);
        ShowStatus("");
        Apply(item, 1);

        EXPECT_EQ(Caption("标签EX2"), "获取下载地址失败 /(ㄒoㄒ)/~~");
        EXPECT_EQ(Disabled("按钮EX1"), 0);
        EXPECT_EQ(Value("时钟1"), 0);
        EXPECT_EQ(AppliedSkin(item), 1);
        EXPECT_TRUE(SkinMarked(1));
        EXPECT_TRUE(Stage::HeroMarked(item));
    }
    EXPECT_EQ(m_stage.Requests("/file/"), 0);
    EXPECT_TRUE(m_stage.PackList().empty());
    EXPECT_EQ(fs::directory_iterator(m_stage.GameFolder()), fs::directory_iterator());
}

TEST_F(ApplySkinTest, AWeeklyFreePickMarksNoHeroOfTheList) {
    std::ofstream(m_stage.InGameFolder("Qinglan1.zip")) << "a pack downloaded before";
    Stage::ClickWeeklyHero(1);
    Stage::ClickSkin(1);
    Stage::ClickApply();
    ASSERT_TRUE(Stage::WaitForApplyEnd());

    EXPECT_EQ(Caption("标签EX2"), "应用：青岚剑客 成功!");
    EXPECT_EQ(AppliedSkin(1), 1);
    EXPECT_TRUE(SkinMarked(1));
    for (int item = 1; item <= Heroes()->ItemCount(); ++item)
        EXPECT_FALSE(Stage::HeroMarked(item)) << item;

    // The full list marks it from field 24.
    catalogue::FillHeroList();
    EXPECT_TRUE(Stage::HeroMarked(1));
}

// Every hero pick appends a thumbnail cell to the skin list's template and every apply a mark cell;
// the mark always goes into cell 2.
TEST_F(ApplySkinTest, TheMarkGoesIntoCellTwoWhateverCellTwoIs) {
    for (const char* name : {"Qinglan1.zip", "Jifeng1.zip"})
        std::ofstream(m_stage.InGameFolder(name)) << "a pack downloaded before";

    // Two hero picks first: cell 2 is the second thumbnail cell, the mark cell comes third.
    Stage::ClickHero(1);
    Apply(3, 1);
    EXPECT_EQ(Skins()->CellCount(), 3);
    EXPECT_TRUE(SkinMarked(1, 2));
    EXPECT_EQ(Skins()->CellValue(1, 3), 0);
}

TEST_F(ApplySkinTest, AfterAnApplyAndAHeroPickCellTwoIsTheFirstMarkCell) {
    for (const char* name : {"Qinglan1.zip", "Jifeng1.zip"})
        std::ofstream(m_stage.InGameFolder(name)) << "a pack downloaded before";

    Apply(1, 1);
    EXPECT_EQ(Skins()->CellCount(), 2);
    EXPECT_TRUE(SkinMarked(1, 2));

    Apply(3, 1);
    EXPECT_EQ(Skins()->CellCount(), 4);
    EXPECT_TRUE(SkinMarked(1, 2));
    EXPECT_EQ(Skins()->CellValue(1, 4), 0);
    EXPECT_TRUE(Stage::HeroMarked(1));
    EXPECT_TRUE(Stage::HeroMarked(3));
    EXPECT_EQ(m_stage.PackList(), Stage::Listed("Jifeng1.zip"));
}

// Clicks while the link resolves and while the pack downloads move the cursor and the picks to
// another hero; the apply still records, resolves and names the hero it began with.
TEST_F(ApplySkinTest, ClicksMeanwhileCannotMoveTheApplyToAnotherHero) {
    m_stage.Server().Misbehave("/share/verifyPassword",
                               {.delay = std::chrono::milliseconds(600), .times = 1});
    m_stage.Server().Misbehave("/file/", {.delay = std::chrono::milliseconds(600), .times = 1});
    Stage::ClickHero(3);
    Stage::ClickSkin(2);
    Stage::ClickApply();

    ASSERT_TRUE(Eventually([&] { return m_stage.Requests("/share/verifyPassword") == 1; }));
    Stage::ClickHero(1);
    Stage::ClickSkin(1);
    ASSERT_EQ(platform::DbRecordNumber(), 1);
    ASSERT_TRUE(Eventually([&] { return m_stage.Requests("/file/") == 1; }));
    Stage::ClickHero(2);
    ASSERT_EQ(platform::DbRecordNumber(), 2);

    ASSERT_TRUE(Stage::WaitForApplyEnd());
    EXPECT_EQ(Caption("标签EX2"), "应用：疾风剑豪 成功!");
    EXPECT_EQ(m_stage.PackList(), Stage::Listed("Jifeng2.zip"));
    EXPECT_EQ(m_stage.Requests("/Ji2"), 1);
    EXPECT_EQ(AppliedSkin(3), 2);
    EXPECT_EQ(AppliedSkin(1), 0);
    EXPECT_EQ(AppliedSkin(2), 0);

    // Again, with the pack in the Game folder: the status that follows the lookup names the hero.
    m_stage.Server().Misbehave("/share/verifyPassword",
                               {.delay = std::chrono::milliseconds(600), .times = 1});
    Stage::ClickHero(3);
    Stage::ClickSkin(2);
    Stage::ClickApply();
    ASSERT_TRUE(Eventually([&] { return m_stage.Requests("/share/verifyPassword") == 2; }));
    Stage::ClickHero(1);
    ASSERT_TRUE(Stage::WaitForApplyEnd());
    EXPECT_EQ(Caption("标签EX2"), "应用：疾风剑豪 成功!");
    EXPECT_EQ(m_stage.Requests("/file/"), 1);
}

// An interface pack still downloads: the skin's download is refused, and the panel is left ready for
// another try instead of waiting for a completion that never comes.
TEST_F(ApplySkinTest, ABusyDownloaderLeavesThePanelReady) {
    m_stage.Server().Misbehave("/file/", {.delay = std::chrono::milliseconds(1000), .times = 1});
    const Text textures = state::GameDirectory.Get() + "\\Game\\DATA\\Menu\\Textures\\";
    fs::create_directories(m_stage.GameFolder() / "DATA" / "Menu" / "Textures");
    ASSERT_TRUE(downloads::StartDownload(m_stage.Disk().FileUrl("Chi1"), textures, "ui3.zip"));
    Stage::ClickHero(3);
    Stage::ClickSkin(1);
    Stage::ClickApply();

    ASSERT_TRUE(Eventually([] { return Disabled("按钮EX1") == 0; }));
    EXPECT_EQ(Caption("标签EX2"), downloads::DownloadBusyText);
    EXPECT_EQ(Value("时钟1"), 0);
    EXPECT_EQ(downloads::LastStartedDownload().name, "ui3.zip");
    EXPECT_EQ(AppliedSkin(3), 1);
    EXPECT_TRUE(SkinMarked(1));

    ASSERT_TRUE(Stage::WaitForApplyEnd());
    EXPECT_EQ(m_stage.Requests("/file/"), 1);
    EXPECT_FALSE(fs::exists(m_stage.InGameFolder("Jifeng1.zip")));
    EXPECT_TRUE(m_stage.PackList().empty());
}

// The hero list was filled anew by a search since the hero was picked, and no longer has its item:
// the apply records nothing rather than the hero that now stands first.
TEST_F(ApplySkinTest, AHeroItemTheListNoLongerHasIsNotApplied) {
    Stage::ClickHero(3);
    Stage::ClickSkin(2);
    platform::WriteProperty(Main, catalogue::SearchBox, platform::PropValue, Text("赤焰"));
    catalogue::SearchHeroes();
    ASSERT_EQ(Heroes()->ItemCount(), 1);
    Stage::ClickApply();
    ASSERT_TRUE(Stage::WaitForApplyEnd());

    for (int record = 1; record <= 3; ++record)
        EXPECT_EQ(AppliedSkin(record), 0) << record;
    EXPECT_FALSE(Stage::HeroMarked(1));
    EXPECT_EQ(Skins()->CellCount(), 1);
    EXPECT_EQ(m_stage.Requests("/share/"), 0);
}

// A skin picked for a hero with three skins stays picked when a hero with one is picked: field 24
// takes it unchanged, the skin list of one item is left without a mark, and the missing link fails
// the lookup.
TEST_F(ApplySkinTest, ASkinItemTheSkinListDoesNotHaveIsRecordedButNotMarked) {
    Stage::ClickHero(3);
    Stage::ClickSkin(3);
    Stage::ClickHero(2);
    ASSERT_EQ(Skins()->ItemCount(), 1);
    Stage::ClickApply();
    ASSERT_TRUE(Stage::WaitForApplyEnd());

    EXPECT_EQ(AppliedSkin(2), 3);
    EXPECT_EQ(Skins()->ItemCount(), 1);
    EXPECT_FALSE(SkinMarked(1));
    EXPECT_TRUE(Stage::HeroMarked(2));
    EXPECT_EQ(Caption("标签EX2"), "获取下载地址失败 /(ㄒoㄒ)/~~");
}

} // namespace
