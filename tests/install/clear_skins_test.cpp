#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "downloads/pack_list.h"
#include "install/clear_skins.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/download_stage.h"
#include "support/main_window_controls.h"
#include "support/qt_runtime.h"
#include "support/skin_stage.h"
#include "support/ui_session.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Text;
using Stage = test::SkinStage;

const Text Main = "MainWindow";

double AppliedSkin(int record) {
    return platform::DbReadNumberOf(record, 24);
}

int HeroItems() {
    return test::IconList(Main, catalogue::HeroList)->ItemCount();
}

void ClickClear() {
    platform::RaiseEvent(Main, "清除所有皮肤", 0);
}

// Three heroes, each with one skin whose pack the cloud disk shares; 青岚剑客 and 疾风剑豪 have a skin
// applied.
class ClearSkinsTest : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<platform::RecordValues> heroes = {
            Stage::Hero("青岚剑客", "Qinglan", {m_stage.ShareSkin("Qing1", "Qinglan1.zip", "PK Qinglan")}),
            Stage::Hero("赤焰法师", "Chiyan", {m_stage.ShareSkin("Chi1", "Chiyan1.zip", "PK Chiyan")}),
            Stage::Hero("疾风剑豪", "Jifeng", {m_stage.ShareSkin("Ji1", "Jifeng1.zip", "PK Jifeng")}),
        };
        heroes[0][24] = 1.0;
        heroes[2][24] = 1.0;
        m_stage.Page().OpenDatabase(heroes);
        catalogue::FillHeroList();
    }

    void TearDown() override { EXPECT_TRUE(Stage::WaitForApplyEnd()); }

    test::SkinStage m_stage;
    test::MessageBoxRecorder m_boxes;
};

// The base list alone, 667 bytes, and every mark gone; the packs stay in the Game folder and the
// skin panel keeps what it shows.
TEST_F(ClearSkinsTest, EveryHeroLosesItsSkinAndThePackListItsPack) {
    ASSERT_TRUE(Stage::HeroMarked(1));
    ASSERT_TRUE(Stage::HeroMarked(3));
    std::ofstream(m_stage.InGameFolder("Jifeng1.zip")) << "PK Jifeng";
    ASSERT_TRUE(downloads::WritePackList(Text("Jifeng1.zip")));
    platform::WriteProperty(Main, "标签EX2", platform::PropValue, Text("应用：疾风剑豪 成功!"));
    state::CurrentDownloadName = Text("Jifeng1.zip");

    ClickClear();

    EXPECT_EQ(m_stage.PackList(), downloads::BasePackList);
    EXPECT_EQ(m_stage.PackList().size(), 667u);
    for (int record = 1; record <= 3; ++record) {
        EXPECT_EQ(AppliedSkin(record), 0) << record;
        EXPECT_FALSE(Stage::HeroMarked(record)) << record;
    }
    EXPECT_EQ(HeroItems(), 3);
    EXPECT_TRUE(fs::exists(m_stage.InGameFolder("Jifeng1.zip")));
    EXPECT_EQ(test::Caption("标签EX2"), "应用：疾风剑豪 成功!");
    EXPECT_EQ(state::CurrentDownloadName.Get(), "Jifeng1.zip");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Applying skins to two heroes lists the second's pack alone while both are marked; the clear takes
// both marks and the pack away.
TEST_F(ClearSkinsTest, AfterTwoAppliesOnlyTheLastPackIsListedAndTheClearTakesBoth) {
    for (const char* pack : {"Qinglan1.zip", "Chiyan1.zip", "Jifeng1.zip"})
        std::ofstream(m_stage.InGameFolder(pack)) << "PK";
    ClickClear();
    for (int hero : {2, 1}) {
        Stage::ClickHero(hero);
        Stage::ClickSkin(1);
        Stage::ClickApply();
        ASSERT_TRUE(Stage::WaitForApplyEnd());
    }
    EXPECT_EQ(m_stage.PackList(), Stage::Listed("Qinglan1.zip"));
    EXPECT_TRUE(Stage::HeroMarked(1));
    EXPECT_TRUE(Stage::HeroMarked(2));
    EXPECT_FALSE(Stage::HeroMarked(3));

    ClickClear();
    EXPECT_EQ(m_stage.PackList(), downloads::BasePackList);
    EXPECT_FALSE(Stage::HeroMarked(1));
    EXPECT_FALSE(Stage::HeroMarked(2));
    EXPECT_EQ(AppliedSkin(1), 0);
    EXPECT_EQ(AppliedSkin(2), 0);
}

// The walk goes from record 1 to HeroCount and stays on the last record past the database's end, as
// the hero list's filling does; with no heroes it writes no record, and the pack list all the same.
TEST_F(ClearSkinsTest, TheWalkFollowsTheHeroCount) {
    struct Case {
        int heroCount;
        std::vector<double> appliedAfter;
        int items;
    };
    const Case cases[] = {{5, {0, 0, 0}, 5}, {2, {0, 0, 1}, 2}, {0, {1, 0, 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroCount);
        for (int record : {1, 3})
            platform::DbWriteFieldOf(record, 24, 1);
        fs::remove(m_stage.GameFolder() / "ClientZips.txt");
        state::HeroCount = c.heroCount;

        ClickClear();

        EXPECT_EQ((std::vector{AppliedSkin(1), AppliedSkin(2), AppliedSkin(3)}), c.appliedAfter);
        EXPECT_EQ(m_stage.PackList(), downloads::BasePackList);
        EXPECT_EQ(HeroItems(), c.items);
    }
}

// The clear writes the base list while the download runs; the download's completion lists its pack
// afterwards, so the skin is in effect once more, though no hero is marked.
TEST_F(ClearSkinsTest, ClearingWhileASkinDownloads) {
    m_stage.Server().Misbehave("/file/", {.delay = std::chrono::milliseconds(600), .times = 1});
    Stage::ClickHero(2);
    Stage::ClickSkin(1);
    Stage::ClickApply();
    ASSERT_TRUE(test::PumpUntil([&] { return m_stage.Requests("/file/") == 1; }, std::chrono::seconds(30)));

    ClickClear();
    EXPECT_EQ(m_stage.PackList(), downloads::BasePackList);
    EXPECT_EQ(AppliedSkin(2), 0);
    EXPECT_EQ(test::Disabled("按钮EX1"), 1);

    ASSERT_TRUE(Stage::WaitForApplyEnd());
    EXPECT_EQ(m_stage.PackList(), Stage::Listed("Chiyan1.zip"));
    EXPECT_EQ(test::Caption("标签EX2"), "应用：赤焰法师 成功!");
    EXPECT_EQ(AppliedSkin(2), 0);
    EXPECT_FALSE(Stage::HeroMarked(2));
}

// Without the Game folder there is no pack list to write: the heroes are cleared and listed all the
// same, and nothing is said.
TEST_F(ClearSkinsTest, APackListThatCannotBeWrittenStopsNothing) {
    fs::remove_all(m_stage.GameFolder());
    ClickClear();
    EXPECT_FALSE(fs::exists(m_stage.GameFolder()));
    EXPECT_EQ(AppliedSkin(1), 0);
    EXPECT_EQ(AppliedSkin(3), 0);
    EXPECT_FALSE(Stage::HeroMarked(1));
    EXPECT_EQ(HeroItems(), 3);
    EXPECT_EQ(test::Caption("标签EX2"), "");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace
