#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "catalogue/skin_panel.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_font.h"
#include "state/program_state.h"
#include "support/hero_page_stage.h"
#include "support/qt_runtime.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using catalogue::HeroList;
using platform::FieldType;
using platform::Text;
using test::HeroPageStage;

const Text Main = "MainWindow";

class HeroListTest : public testing::Test {
  protected:
    static platform::kit::KitIconbox* List() { return test::IconList(Main, HeroList); }
    // Items and cells are numbered from 1; this reads a cell's text, and Value reads its number,
    // which for picture cells is a bitmap handle.
    static Text Cell(int item, int cell) {
        return platform::exui_quwenben_IconboxEx(Main, HeroList, item, cell);
    }
    static int Value(int item, int cell) { return List()->CellValue(item, cell); }
    static std::vector<Text> Names() {
        std::vector<Text> names;
        for (int item = 1; item <= List()->ItemCount(); ++item)
            names.push_back(Cell(item, catalogue::HeroNameCell));
        return names;
    }
    // A handle counts as the mark when the colour test::BitmapColour reports for it equals the
    // mark picture's pixel at (24, 12), a spot on its tab.
    static bool ShowsTheMark(int bitmap) {
        return test::BitmapColour(bitmap) ==
               QImage::fromData(QByteArray::fromStdString(catalogue::AppliedMarkPicture()))
                   .pixelColor(24, 12);
    }

    HeroPageStage m_stage;
};

TEST_F(HeroListTest, EveryHeroIsListedWithItsNameIconAndRecordNumber) {
    m_stage.OpenDatabase({HeroPageStage::Hero("青岚剑客", "Qinglan"),
                          HeroPageStage::Hero("赤焰法师", "Chiyan"),
                          HeroPageStage::Hero("铁壁守卫", "Tiebi")});
    m_stage.WriteIcon("Qinglan", Qt::red);
    m_stage.WriteIcon("Chiyan", Qt::green);
    m_stage.WriteIcon("Tiebi", Qt::blue);
    // Only Chiyan is weekly free here, which is why the strip below ends up with exactly one item.
    m_stage.GameSite().SetScript(test::StandInGameSite::WeeklyFreeScript({{"Chiyan", "Chiyan"}}));

    catalogue::FillHeroList();

    EXPECT_EQ(Names(), (std::vector<Text>{"青岚剑客", "赤焰法师", "铁壁守卫"}));
    const QColor icons[] = {Qt::red, Qt::green, Qt::blue};
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(test::BitmapColour(Value(item, catalogue::HeroIconCell)), icons[item - 1]);
        // The record-number cell holds the item's record number as text, which here matches the
        // item's position.
        EXPECT_EQ(Cell(item, catalogue::RecordNumberCell), std::to_string(item));
        EXPECT_EQ(Value(item, catalogue::AppliedMarkCell), 0);
    }
    // The last icon bitmap is expected to be the handle shown in item 3's icon cell.
    EXPECT_EQ(state::LastHeroIconBitmap, Value(3, catalogue::HeroIconCell));
    EXPECT_EQ(platform::DbRecordNumber(), 3); // record 4 asked for, the last one given
    // The strip is filled at the end.
    EXPECT_EQ(test::IconList(Main, catalogue::WeeklyFreeList)->ItemCount(), 1);
    // The template is the list's four cells, also after the list has been filled again.
    catalogue::FillHeroList();
    // Filling again rebuilds the list rather than appending, so there are still three names and
    // four cells.
    EXPECT_EQ(List()->CellCount(), 4);
    EXPECT_EQ(Names(), (std::vector<Text>{"青岚剑客", "赤焰法师", "铁壁守卫"}));
}

TEST_F(HeroListTest, NoHeroCountGivesAnEmptyListButStillTheMarkAndTheStrip) {
    m_stage.OpenDatabase(
        {HeroPageStage::Hero("青岚剑客", "Qinglan"), HeroPageStage::Hero("赤焰法师", "Chiyan")});
    m_stage.GameSite().SetScript(test::StandInGameSite::WeeklyFreeScript({{"Qinglan", "Qinglan"}}));
    // The count is set after the database is opened and the position moved to record 2, so the
    // filling must go back to record 1 on its own.
    state::HeroCount = 0;
    platform::DbGoTo(2);

    catalogue::FillHeroList();

    EXPECT_EQ(List()->ItemCount(), 0);
    // The mark bitmap and the strip are still produced when no item is listed.
    EXPECT_TRUE(ShowsTheMark(state::AppliedMarkBitmap));
    EXPECT_EQ(test::IconList(Main, catalogue::WeeklyFreeList)->ItemCount(), 1);
    EXPECT_EQ(platform::DbRecordNumber(), 1);
}

TEST_F(HeroListTest, AHeroCountBeyondTheRecordsRepeatsTheLastRecord) {
    std::vector<platform::RecordValues> heroes;
    for (int r = 1; r <= 5; ++r)
        heroes.push_back(HeroPageStage::Hero("英雄" + std::to_string(r), "Key" + std::to_string(r)));
    // Only the fifth record carries the mark value, so items 5 to 7, all built from it, must each
    // show the mark.
    heroes[4][24] = 2.0;
    m_stage.OpenDatabase(heroes);
    state::HeroCount = 7;

    catalogue::FillHeroList();

    ASSERT_EQ(List()->ItemCount(), 7);
    for (int item = 5; item <= 7; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(Cell(item, catalogue::HeroNameCell), "英雄5");
        EXPECT_EQ(Cell(item, catalogue::RecordNumberCell), "5");
        EXPECT_TRUE(ShowsTheMark(Value(item, catalogue::AppliedMarkCell)));
    }
    // Every marked item has a copy of its own.
    EXPECT_NE(Value(5, catalogue::AppliedMarkCell), Value(6, catalogue::AppliedMarkCell));
    // The last icon bitmap is expected to equal item 7's mark cell, not an icon handle.
    EXPECT_EQ(state::LastHeroIconBitmap, Value(7, catalogue::AppliedMarkCell));
    EXPECT_EQ(platform::DbRecordNumber(), 5);
}

// The threshold is 1 minus a ten-millionth. 0.99999995 (1 − 5e-8) is above it, even as a float,
// which stores about 0.99999994. 0.9999998 (1 − 2e-7) is below it in both float and double.
TEST_F(HeroListTest, TheAppliedMarkNeedsAtLeastOneLessATenMillionthInEveryNumericType) {
    struct Case {
        FieldType type;
        double stored;
        bool marked;
    };
    const FieldType wholeTypes[] = {FieldType::Byte, FieldType::Short, FieldType::Int, FieldType::Int64};
    std::vector<Case> cases;
    for (FieldType type : wholeTypes)
        for (auto [stored, marked] : {std::pair{1.0, true}, {3.0, true}, {0.0, false}, {-1.0, false}})
            cases.push_back({type, stored, marked});
    for (FieldType type : {FieldType::Float, FieldType::Double})
        for (auto [stored, marked] : {std::pair{1.0, true},
                                      {3.0, true},
                                      {0.99999995, true},
                                      {0.0, false},
                                      {0.9999998, false},
                                      {-1.0, false}})
            cases.push_back({type, stored, marked});

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", value " << c.stored);
        platform::RecordValues hero = HeroPageStage::Hero("青岚剑客", "Qinglan");
        hero[24] = c.stored;
        // Field 24 is given the case's type, so the same stored value is read back through each
        // numeric column type.
        m_stage.OpenDatabase({hero}, HeroPageStage::HeroFields({{24, c.type}}));
        catalogue::FillHeroList();
        ASSERT_EQ(List()->ItemCount(), 1);
        EXPECT_EQ(ShowsTheMark(Value(1, catalogue::AppliedMarkCell)), c.marked);
        // The database is closed after each case so the next OpenDatabase starts from a fresh
        // table.
        platform::DbClose();
    }
}

TEST_F(HeroListTest, AHeroWithoutAnIconShowsItsNameAndTheNextHeroesTheirIcons) {
    m_stage.OpenDatabase({HeroPageStage::Hero("青岚剑客", "Qinglan"),
                          HeroPageStage::Hero("赤焰法师", "Chiyan"),
                          HeroPageStage::Hero("铁壁守卫", "Tiebi")});
    m_stage.WriteIcon("Qinglan", Qt::red);
    m_stage.WriteIcon("Tiebi", Qt::blue);

    catalogue::FillHeroList();

    EXPECT_EQ(Names(), (std::vector<Text>{"青岚剑客", "赤焰法师", "铁壁守卫"}));
    // A missing icon file leaves the cell at -1, and the next hero still gets its own blue icon,
    // so the icons do not shift.
    EXPECT_EQ(Value(2, catalogue::HeroIconCell), -1);
    EXPECT_EQ(test::BitmapColour(Value(3, catalogue::HeroIconCell)), QColor(Qt::blue));
}

// A key is a text, which ends at its first zero byte, and the icon's path goes on after it: a key that
// hides a path to a device behind a zero byte names a missing icon, not the device.
TEST_F(HeroListTest, AKeyEndsAtItsFirstZeroByte) {
    Text toTheRoot;
    for (int level = 1; level <= 16; ++level)
        toTheRoot += "..\\";
    // Text with an explicit length of 12 keeps the bytes after the zero, so the key really carries
    // "Chiyan". The second key climbs 16 levels before naming the device.
    m_stage.OpenDatabase({HeroPageStage::Hero("铁壁守卫", Text("Tiebi\0Chiyan", 12)),
                          HeroPageStage::Hero("疾风剑豪", toTheRoot + "dev\\zero" + Text(1, '\0'))});
    m_stage.WriteIcon("Tiebi", Qt::blue);
    m_stage.WriteIcon("Chiyan", Qt::green);

    catalogue::FillHeroList();

    EXPECT_EQ(Names(), (std::vector<Text>{"铁壁守卫", "疾风剑豪"}));
    // Item 1 shows Tiebi's blue, not Chiyan's green, so nothing after the zero byte was used.
    EXPECT_EQ(test::BitmapColour(Value(1, catalogue::HeroIconCell)), QColor(Qt::blue));
    EXPECT_EQ(Value(2, catalogue::HeroIconCell), -1);
}

TEST_F(HeroListTest, TheItemShowsItsIconNameAndMarkWhereTheTemplatePutsThem) {
    platform::RecordValues hero = HeroPageStage::Hero("青岚剑客", "Qinglan");
    hero[24] = 1.0;
    m_stage.OpenDatabase({hero});
    m_stage.WriteIcon("Qinglan", Qt::green);
    catalogue::FillHeroList();

    QImage shot = List()->grab().toImage();
    const QPoint item = List()->ItemRect(1).topLeft();
    EXPECT_EQ(shot.pixelColor(item + QPoint(20, 70)), QColor(Qt::green)); // the icon, 80x80 at (10, 10)
    // The mark is drawn at the item's top right, over the icon's corner.
    EXPECT_EQ(shot.pixelColor(item + QPoint(88, 12)).rgb(), QColor(136, 103, 141).rgb()); // the mark's tab
    // The name: dark text centred below the icon.
    int dark = 0;
    // Dark pixels (lightness under 90) are counted in a band 100 wide and 20 high under the icon;
    // more than 20 count as drawn text.
    for (int x = 0; x < 100; ++x)
        for (int y = 95; y < 115; ++y)
            dark += shot.pixelColor(item + QPoint(x, y)).lightness() < 90;
    EXPECT_GT(dark, 20);
}

TEST_F(HeroListTest, TheMarkOfAnEarlierFillingStaysDrawable) {
    m_stage.OpenDatabase({HeroPageStage::Hero("青岚剑客", "Qinglan")});
    catalogue::FillHeroList();
    const int mark = state::AppliedMarkBitmap;
    ASSERT_TRUE(ShowsTheMark(mark));
    // A skin list shows it by that handle, as an apply puts it there.
    platform::exui_charuyuansu_IconboxEx(Main, catalogue::SkinList, platform::IconCellPicture, 33, 3, 40, 20);
    platform::exui_jiaruxiangmu_IconboxEx(Main, catalogue::SkinList, true);
    platform::exui_zhishuzhi_IconboxEx(Main, catalogue::SkinList, 1, 1, mark, false);

    catalogue::FillHeroList();
    catalogue::OnAllHeroesClicked();

    // Refilling and the all-heroes handler must neither free nor replace the earlier mark handle.
    EXPECT_TRUE(ShowsTheMark(mark));
    EXPECT_EQ(state::AppliedMarkBitmap, mark);
}

TEST_F(HeroListTest, TheAllButtonGivesTheSameListTwiceWhereverThePanelStands) {
    platform::RecordValues second = HeroPageStage::Hero("赤焰法师", "Chiyan");
    second[24] = 1.0;
    m_stage.OpenDatabase({HeroPageStage::Hero("青岚剑客", "Qinglan"), second});
    // The list is checked with the skin panel at its open position and at 1100, pressing the
    // button twice each, so neither the panel's place nor a repeat press may change the result.
    for (int left : {catalogue::SkinPanelOpenLeft, 1100}) {
        SCOPED_TRACE(left);
        catalogue::SetSkinPanelLeft(left);
        for (int press = 1; press <= 2; ++press) {
            platform::RaiseEvent(Main, "英雄类型按钮", 0);
            EXPECT_EQ(Names(), (std::vector<Text>{"青岚剑客", "赤焰法师"}));
            EXPECT_EQ(Cell(2, catalogue::RecordNumberCell), "2");
            EXPECT_TRUE(ShowsTheMark(Value(2, catalogue::AppliedMarkCell)));
        }
    }
}

TEST(HeroListConstants, TheItemFontIsTheKitsFontDescriptionOfTheListFace) {
    const platform::Bytes& font = catalogue::ItemFontData();
    // Only the 12-byte head and the total length are compared as bytes; the meaning of the data is
    // checked through the kit's own parser below.
    ASSERT_EQ(font.size(), 59u);
    EXPECT_EQ(font.substr(0, 12), std::string("\xFF\xD8\xFF\xE0\x00\x10"
                                              "EX_UI-",
                                              12));
    platform::kit::FontDescription description = platform::kit::ParseFontDescription(font);
    EXPECT_EQ(description.face, "微软雅黑");
    EXPECT_EQ(description.size, 12);
    EXPECT_EQ(description.style, 0);
    EXPECT_EQ(description.opacity, 254);
    EXPECT_EQ(description.rendering, 3);
    EXPECT_EQ(description.effectOpacity, 254);
}

TEST(HeroListConstants, TheAppliedMarkIsA48By24RgbaPng) {
    // This test has no fixture, so it starts the Qt runtime itself before QImage decodes the
    // picture.
    test::StartQtRuntime();
    const platform::Bytes mark = catalogue::AppliedMarkPicture();
    ASSERT_GE(mark.size(), 33u);
    EXPECT_EQ(mark.substr(0, 8), "\x89PNG\r\n\x1A\n");
    // The header chunk: width, height, bit depth 8, colour type 6 (RGBA), no interlacing.
    EXPECT_EQ(mark.substr(12, 4), "IHDR");
    // The header's width and height must agree with the 48 by 24 size that the decoded image
    // reports.
    EXPECT_EQ(mark.substr(16, 13), std::string("\0\0\0\x30\0\0\0\x18\x08\x06\0\0\0", 13));
    QImage image = QImage::fromData(QByteArray::fromStdString(mark));
    EXPECT_EQ(image.size(), QSize(48, 24));
    EXPECT_EQ(image.pixelColor(0, 23).alpha(), 0);                         // the triangle left of the tab
    EXPECT_EQ(image.pixelColor(30, 2).rgb(), QColor(136, 103, 141).rgb()); // the tab
    // More than 30 near-white pixels (lightness over 230) in the 34 by 11 area hold the label's
    // text.
    int white = 0;
    for (int x = 11; x <= 44; ++x)
        for (int y = 6; y <= 16; ++y)
            white += image.pixelColor(x, y).lightness() > 230;
    EXPECT_GT(white, 30); // 已应用
}

} // namespace
