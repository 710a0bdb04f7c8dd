/*
 * Tests picking a hero from the hero list or the weekly free strip, and then picking a skin,
 * against five staged heroes whose skin count in field 3 is stored as a float. SetUp writes five
 * skin pictures for each hero key, scripts the site's weekly list with three names, fills the hero
 * list and puts the skin panel at left 1100. Each pick is checked through the picked-name label
 * and the thumbnails, which are matched by colour against SkinColour. The checks also cover the
 * large picture, the slide-in timer's period, the database's current record, and the shared state
 * in PickedHeroItem, PickedSkin, PickedFromWeeklyList and WeeklyPickedRecord.
 */
#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "catalogue/hero_search.h"
#include "catalogue/hero_selection.h"
#include "catalogue/skin_panel.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"
#include "support/hero_page_stage.h"
#include "support/main_window_controls.h"
#include "support/qt_runtime.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using catalogue::SkinList;
using platform::FieldType;
using platform::Text;
using test::HeroPageStage;

// The window name that every platform call in this file addresses.
const Text Main = "MainWindow";

class HeroSelectionTest : public testing::Test {
  protected:
    void SetUp() override {
        // Skin counts stored as floating-point numbers: 2.9 means two skins.
        m_stage.OpenDatabase(
            {HeroPageStage::Hero("青岚剑客", "Qinglan", 2.9), HeroPageStage::Hero("赤焰法师", "Chiyan", 1),
             HeroPageStage::Hero("疾风剑豪", "Jifeng", 3), HeroPageStage::Hero("无皮肤", "Bare", 0),
             HeroPageStage::Hero("七彩", "Seven", 7)},
            HeroPageStage::HeroFields({{3, FieldType::Float}}));
        // Each key gets exactly five pictures, so a skin count above five has nothing more to
        // show.
        for (const char* key : {"Qinglan", "Chiyan", "Jifeng", "Bare", "Seven"})
            m_stage.WriteSkinPictures(key, 5);
        // "剑" matches two heroes, "法师" matches one and "Nobody" matches none; Utf8 turns the UTF-8
        // literals into the names the script carries.
        m_stage.GameSite().SetScript(test::StandInGameSite::WeeklyFreeScript(
            {{test::Utf8(u8"剑"), "Qinglan"}, {test::Utf8(u8"法师"), "Chiyan"}, {"Nobody", "Nobody"}}));
        catalogue::FillHeroList();
        // Starts the panel at left 1100, well away from the open position 172.
        catalogue::SetSkinPanelLeft(1100);
    }

    static platform::kit::KitIconbox* Skins() { return test::IconList(Main, SkinList); }
    // The skins shown: the skin number whose thumbnail each item holds, 0 for another picture.
    static std::vector<int> ShownSkins() {
        std::vector<int> shown;
        for (int item = 1; item <= Skins()->ItemCount(); ++item) {
            // The colour of the bitmap in the item's thumbnail cell.
            QColor thumbnail = test::BitmapColour(Skins()->CellValue(item, catalogue::ThumbnailCell));
            int skin = 0;
            // Compares the thumbnail with the small colour of each skin from 1 to 5; if none
            // matches, the item is recorded as 0.
            for (int k = 1; k <= 5; ++k)
                if (thumbnail == HeroPageStage::SkinColour(k, false))
                    skin = k;
            shown.push_back(skin);
        }
        return shown;
    }
    static Text PickedName() { return test::Caption(catalogue::PickedHeroLabel); }
    static QColor LargePicture() {
        // The large picture is read from the text of the control's PropPicture property.
        return test::PictureColour(
            platform::ReadPropertyText(Main, catalogue::SkinPicture, platform::PropPicture));
    }
    // The timer's value is its period: 1 while the slide-in runs, 0 once it stops.
    static int SlideInPeriod() { return test::Value(catalogue::SlideInTimer); }
    static void ClickHero(int item) { platform::RaiseEvent(Main, catalogue::HeroList, 1, {item}); }
    static void ClickWeeklyHero(int item) {
        platform::RaiseEvent(Main, catalogue::WeeklyFreeList, 1, {item});
    }
    static void ClickSkin(int item) { platform::RaiseEvent(Main, SkinList, 1, {item}); }

    HeroPageStage m_stage;
};

TEST_F(HeroSelectionTest, AHeroOfTheListFillsThePanelAndSlidesItIn) {
    state::PickedSkin = 4;
    // Nonzero presets, so the test can show that a hero pick clears the weekly flag but leaves the
    // skin.
    state::PickedFromWeeklyList = 1;
    ClickHero(3);

    EXPECT_EQ(PickedName(), "疾风剑豪");
    EXPECT_EQ(ShownSkins(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(LargePicture(), HeroPageStage::SkinColour(1, true));
    // The clicked item becomes the hero list's selection.
    EXPECT_EQ(test::IconList(Main, catalogue::HeroList)->Selected(), 3);
    EXPECT_EQ(SlideInPeriod(), 1);
    EXPECT_EQ(state::PickedHeroItem, 3);
    EXPECT_EQ(state::PickedFromWeeklyList, 0);
    EXPECT_EQ(state::PickedSkin, 4); // a hero pick keeps the skin
    // The pick moves the database to the hero's record, which here is also item 3.
    EXPECT_EQ(platform::DbRecordNumber(), 3);
}

TEST_F(HeroSelectionTest, TheSkinCountIsTruncatedAndHeldToTheFivePictureFields) {
    struct Case {
        int item;
        std::vector<int> skins;
    };
    // 2.9 gives two; 0 none; 7 the five skins the record has pictures for.
    const Case cases[] = {{1, {1, 2}}, {4, {}}, {5, {1, 2, 3, 4, 5}}, {2, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ClickHero(c.item);
        EXPECT_EQ(ShownSkins(), c.skins);
        // Every hero pick shows skin 1 in the large picture.
        EXPECT_EQ(LargePicture(), HeroPageStage::SkinColour(1, true));
    }
    // Every pick appends a thumbnail cell to the template; the thumbnails stay in the first.
    EXPECT_EQ(Skins()->CellCount(), 4);
}

// Picture fields are paths under the game directory, used as given: an empty one names the directory
// itself, others may name a device that never ends or a pipe that no one writes. None of them is a
// picture, and the pick shows what else the record has.
TEST_F(HeroSelectionTest, APictureFieldThatNamesNoPictureShowsNone) {
    Text toTheRoot;
    for (int level = 1; level <= 16; ++level)
        toTheRoot += "\\..";
    platform::RecordValues bare = HeroPageStage::Hero("月影猎手", "Yueying", 0);
    // A hero with no skins whose field 14 is empty.
    bare[14] = Text();
    platform::RecordValues odd = HeroPageStage::Hero("青岚剑客", "Qinglan", 3);
    odd[14] = toTheRoot + "\\dev\\zero";
    odd[15] = Text("\\skins");
    odd[16] = Text("\\skins\\pipe");
    odd[19] = toTheRoot + "\\dev\\zero";
    odd[21] = Text("\\skins\\pipe");
    // No field types are given, so every field keeps HeroFields' defaults.
    m_stage.OpenDatabase({bare, odd});
    // Creates the named pipe. A reader that opened this FIFO and waited for data would wait
    // forever, and the checks below show that the pick still returns.
    ASSERT_EQ(mkfifo((m_stage.GameDirectory() / "skins" / "pipe").c_str(), 0600), 0);
    // Rebuilds the list from the new database.
    catalogue::FillHeroList();

    ClickHero(1);
    EXPECT_EQ(PickedName(), "月影猎手");
    EXPECT_FALSE(LargePicture().isValid());
    EXPECT_EQ(Skins()->ItemCount(), 0);

    ClickHero(2);
    EXPECT_EQ(PickedName(), "青岚剑客");
    EXPECT_FALSE(LargePicture().isValid());
    // Only skin 2 shows its own thumbnail; the thumbnails of skins 1 and 3 are another picture,
    // which ShownSkins records as 0.
    EXPECT_EQ(ShownSkins(), (std::vector<int>{0, 2, 0}));
    for (int skin : {2, 3}) {
        SCOPED_TRACE(skin);
        // A skin pick still records PickedSkin even when no large picture loads.
        ClickSkin(skin);
        EXPECT_FALSE(LargePicture().isValid());
        EXPECT_EQ(state::PickedSkin, skin);
    }
}

TEST_F(HeroSelectionTest, ASkinPickShowsItsLargePicture) {
    ClickHero(3);
    // Zeroed so that the 3 checked below can only come from the skin pick.
    state::PickedSkin = 0;
    ClickSkin(3);
    EXPECT_EQ(LargePicture(), HeroPageStage::SkinColour(3, true));
    EXPECT_EQ(Skins()->Selected(), 3);
    EXPECT_EQ(state::PickedSkin, 3);
    EXPECT_EQ(platform::DbRecordNumber(), 3);

    // The hero picked in the list is found again by its item's record number, after a move elsewhere.
    platform::DbGoTo(1);
    ClickSkin(2);
    EXPECT_EQ(LargePicture(), HeroPageStage::SkinColour(2, true));
    EXPECT_EQ(platform::DbRecordNumber(), 3);
}

TEST_F(HeroSelectionTest, ASkinPickForAHeroItemTheListNoLongerHasDoesNothing) {
    ClickHero(3);
    ClickSkin(1);
    // The search leaves only 赤焰法师, so the picked item 3 no longer exists.
    platform::WriteProperty(Main, catalogue::SearchBox, platform::PropValue, Text("赤焰"));
    catalogue::SearchHeroes(); // one item left: the picked item 3 is gone
    ASSERT_EQ(test::IconList(Main, catalogue::HeroList)->ItemCount(), 1);

    // The pick is ignored: PickedSkin, the selection and the large picture all stay at skin 1.
    ClickSkin(2);
    EXPECT_EQ(state::PickedSkin, 1);
    EXPECT_EQ(Skins()->Selected(), 1);
    EXPECT_EQ(LargePicture(), HeroPageStage::SkinColour(1, true));
}

TEST_F(HeroSelectionTest, AWeeklyFreeHeroIsTheFirstRecordWhoseNameHoldsItsName) {
    state::PickedSkin = 2;
    ClickWeeklyHero(1); // 剑: 青岚剑客 (record 1) and 疾风剑豪 (record 3)

    EXPECT_EQ(state::PickedFromWeeklyList, 1);
    // WeeklyPickedRecord is the matched record's number, and PickedHeroItem is 1, the hero-list
    // item for that record.
    EXPECT_EQ(state::WeeklyPickedRecord, 1);
    EXPECT_EQ(state::PickedHeroItem, 1);
    EXPECT_EQ(state::PickedSkin, 2);
    EXPECT_EQ(PickedName(), "青岚剑客");
    EXPECT_EQ(ShownSkins(), (std::vector<int>{1, 2}));
    // The weekly strip keeps no selection after the pick.
    EXPECT_EQ(test::IconList(Main, catalogue::WeeklyFreeList)->Selected(), 0);
    EXPECT_EQ(platform::DbRecordNumber(), 1);

    // Its skins are read from that record, wherever the hero list stands.
    platform::RaiseEvent(Main, "近战按钮", 0);
    ClickSkin(2);
    EXPECT_EQ(LargePicture(), HeroPageStage::SkinColour(2, true));
    EXPECT_EQ(platform::DbRecordNumber(), 1);

    ClickWeeklyHero(2); // 法师
    EXPECT_EQ(state::WeeklyPickedRecord, 2);
    // 法师 first matches record 2, 赤焰法师.
    EXPECT_EQ(state::PickedHeroItem, 2);
    EXPECT_EQ(PickedName(), "赤焰法师");
}

TEST_F(HeroSelectionTest, AWeeklyFreePickSlidesTheClosedPanelInAndLeavesTheOpenOneOpen) {
    struct Case {
        int item;
        int leftBefore;
        bool matches;
        int leftAfter;
        int slideIn;
    };
    // With a match, a panel at 172 to 180 is set to 172 without a slide-in, and one at 181 or
    // further out starts the slide-in where it stands. Item 3 ("Nobody") matches no hero and
    // leaves the position, the timer and the state as they were.
    const Case cases[] = {
        {1, 1100, true, 1100, 1}, {1, 1036, true, 1036, 1},  {1, 172, true, 172, 0},
        {1, 174, true, 172, 0},   {1, 180, true, 172, 0},    {1, 181, true, 181, 1},
        {3, 172, false, 172, 0},  {3, 1036, false, 1036, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " at " << c.leftBefore);
        // Resets the timer and the state. The value 9 shows that a miss leaves PickedHeroItem
        // untouched.
        test::Set(catalogue::SlideInTimer, platform::PropValue, 0);
        state::PickedFromWeeklyList = 0;
        state::PickedHeroItem = 9;
        catalogue::SetSkinPanelLeft(c.leftBefore);
        ClickWeeklyHero(c.item);
        EXPECT_EQ(catalogue::SkinPanelLeft(), c.leftAfter);
        EXPECT_EQ(SlideInPeriod(), c.slideIn);
        EXPECT_EQ(state::PickedFromWeeklyList, c.matches ? 1 : 0);
        EXPECT_EQ(state::PickedHeroItem, c.matches ? 1 : 9);
    }
    // Without a match the lookup has visited every record.
    EXPECT_EQ(platform::DbRecordNumber(), 5);
}

TEST_F(HeroSelectionTest, AWeeklyFreeItemWithoutANameNamesNoHero) {
    // Clears the text of cell 1 of weekly item 3.
    platform::exui_zhiwenben_IconboxEx(Main, catalogue::WeeklyFreeList, 3, 1, "", false);
    ClickWeeklyHero(3);
    EXPECT_EQ(state::PickedFromWeeklyList, 0);
    // The label keeps its caption for no pick, and no skins are listed.
    EXPECT_EQ(PickedName(), "尚未选择英雄");
    EXPECT_EQ(Skins()->ItemCount(), 0);
}

TEST_F(HeroSelectionTest, AHeroPickStartsTheSlideInWhereverThePanelIs) {
    // A hero-list pick starts the slide-in from each of these positions, even from the open
    // position 172, and never moves the panel itself.
    for (int left : {1100, 700, 172}) {
        SCOPED_TRACE(left);
        test::Set(catalogue::SlideInTimer, platform::PropValue, 0);
        catalogue::SetSkinPanelLeft(left);
        ClickHero(2);
        EXPECT_EQ(SlideInPeriod(), 1);
        EXPECT_EQ(catalogue::SkinPanelLeft(), left);
    }
}

} // namespace
