/*
 * Tests the hero page's search box and category filters against four staged heroes whose fields 24
 * to 26 hold flag values. SetUp opens the database with field 26 typed as a double and fills the
 * hero list. Each test then drives a search, category or button call and reads the list back
 * through Listed, which joins each item's name and record-number cells as "name#number". Search
 * writes the box's value first and then calls SearchHeroes, because the search reads its text from
 * the control. Message boxes are captured by a recorder or an answerer, so no dialog waits for a
 * user.
 */
#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "catalogue/hero_search.h"
#include "catalogue/skin_panel.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"
#include "support/hero_page_stage.h"
#include "support/main_window_controls.h"
#include "support/qt_runtime.h"
#include "support/ui_session.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using catalogue::HeroList;
using catalogue::SearchBox;
using platform::FieldType;
using platform::Text;
using test::HeroPageStage;

// The window name that every platform call in this file addresses.
const Text Main = "MainWindow";

class HeroSearchTest : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<platform::RecordValues> heroes = {
            HeroPageStage::Hero("青岚剑客", "Qinglan"), HeroPageStage::Hero("赤焰法师", "Chiyan"),
            HeroPageStage::Hero("疾风剑豪", "Jifeng"), HeroPageStage::Hero("Ahri 九尾", "Ahri")};
        // Category flags: 近战 (field 25, a byte) and 远程 (field 26, a double).
        const double melee[] = {1, 0, 1, 0};
        // These values test the tolerance checked in
        // ACategoryListsTheFlagsWithinATenMillionthOfOne: 1.00000005 lies within a ten-millionth
        // of one, while 0.9999998 and 2 do not.
        const double ranged[] = {1, 1.00000005, 0.9999998, 2};
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            // Records are indexed by field number, so these writes set fields 25 and 26 of each
            // hero.
            heroes[i][25] = melee[i];
            heroes[i][26] = ranged[i];
            heroes[i][24] = 1.0; // applied everywhere: no filtered list shows it
        }
        // Only field 26 is given a type here; every other field keeps HeroFields' defaults.
        m_stage.OpenDatabase(heroes, HeroPageStage::HeroFields({{26, FieldType::Double}}));
        // Builds the list from the records just opened, so every test starts with the four heroes
        // of m_all.
        catalogue::FillHeroList();
    }

    static platform::kit::KitIconbox* List() { return test::IconList(Main, HeroList); }
    // Reads the text of one cell of a 1-based item of the hero list.
    static Text Cell(int item, int cell) {
        return platform::exui_quwenben_IconboxEx(Main, HeroList, item, cell);
    }
    static std::vector<Text> Listed() {
        std::vector<Text> listed;
        // Items are numbered from 1 to ItemCount inclusive.
        for (int item = 1; item <= List()->ItemCount(); ++item)
            listed.push_back(Cell(item, catalogue::HeroNameCell) + "#" +
                             Cell(item, catalogue::RecordNumberCell));
        return listed;
    }
    static Text BoxText() { return test::Caption(SearchBox); }
    static void Search(const Text& text) {
        platform::WriteProperty(Main, SearchBox, platform::PropValue, text);
        catalogue::SearchHeroes();
    }

    // The unfiltered list in record order: record numbers 1 to 4 follow the order in which SetUp
    // gave the heroes.
    const std::vector<Text> m_all = {"青岚剑客#1", "赤焰法师#2", "疾风剑豪#3", "Ahri 九尾#4"};
    HeroPageStage m_stage;
};

TEST_F(HeroSearchTest, ThePlaceholderOrAnEmptyBoxOnlyEmptiesTheBoxAndFocusesIt) {
    // The placeholder caption and the empty text are expected to take the same path.
    for (const Text& text : {Text("搜索英雄"), Text()}) {
        SCOPED_TRACE(text);
        test::MessageBoxRecorder boxes;
        // The hero list takes the kit's focus and the edit colour is set to 0, so 0xFF8080 below
        // can only come from the search moving the focus to the box.
        platform::exui_zujianzhijiaodian_kuozhanjiekou(platform::UnitWindowHandle(Main, HeroList), true);
        test::Set(SearchBox, platform::PropEditColour, 0);
        // The list is narrowed to category 25 first, and it still shows those two heroes
        // afterwards, so an empty search leaves the current filter alone.
        catalogue::FilterHeroesByCategory(25);

        Search(text);

        EXPECT_EQ(Listed(), (std::vector<Text>{"青岚剑客#1", "疾风剑豪#3"}));
        // Neither text raises the not-found message.
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(BoxText(), "");
        // The box got the kit's focus, and with it the typing colour.
        EXPECT_EQ(platform::ReadPropertyInt(Main, SearchBox, platform::PropEditColour), 0xFF8080);
    }
}

TEST_F(HeroSearchTest, ANameMatchesByItsBytesFromACharacterOn) {
    struct Case {
        Text text;
        std::vector<Text> listed;
    };
    const std::vector<Case> cases = {
        {"剑", {"青岚剑客#1", "疾风剑豪#3"}},
        {"赤焰法师", {"赤焰法师#2"}},
        {"Ahri", {"Ahri 九尾#4"}},
        {"i 九", {"Ahri 九尾#4"}}, // an inner space is part of the text
        {"客", {"青岚剑客#1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::MessageBoxRecorder boxes;
        Search(c.text);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(BoxText(), c.text); // the box keeps what was typed
        // Search results carry 0 in the applied mark cell, unlike the full list that is restored
        // after a miss.
        for (int item = 1; item <= List()->ItemCount(); ++item)
            EXPECT_EQ(List()->CellValue(item, catalogue::AppliedMarkCell), 0) << item;
    }
}

TEST_F(HeroSearchTest, WhatMatchesNoNameShowsTheMessageThenTheFullList) {
    // 青岚剑客 in GBK is C7 E0 E1 B0 BD A3 BF CD: 敖 (B0 BD) and 噌 (E0 E1) lie across two of its
    // characters.
    const std::vector<Text> misses = {"ahri", " 剑", "剑 ", "敖", "噌", "无此英雄"};
    for (const Text& miss : misses) {
        SCOPED_TRACE(miss);
        // The list at the moment the message is shown.
        std::vector<Text> listedAtMessage;
        // The answerer runs while the message is showing, so it captures the list at that moment;
        // returning 1 answers the box.
        platform::SetMessageBoxAnswerer([&](const Text& text, int style, const Text& title) {
            listedAtMessage = Listed();
            EXPECT_EQ(text, "未找到你输入的关键字");
            EXPECT_EQ(style, 0);
            EXPECT_EQ(title, "错误！");
            return 1;
        });
        // Clears the recorded requests so that the count checked at the end covers only this
        // search.
        m_stage.Server().ClearRequests();
        Search(miss);
        // Removes the answerer so that it does not outlive this pass.
        platform::SetMessageBoxAnswerer({});

        EXPECT_TRUE(listedAtMessage.empty());
        EXPECT_EQ(Listed(), m_all);
        // After a miss, item 1's applied mark cell holds a bitmap again, as it does in the full
        // list.
        EXPECT_TRUE(test::BitmapColour(List()->CellValue(1, catalogue::AppliedMarkCell)).isValid());
        EXPECT_EQ(m_stage.Server().Requests().size(), 1u); // the full list's strip fetched again
    }
}

TEST_F(HeroSearchTest, ACategoryListsTheFlagsWithinATenMillionthOfOne) {
    // The argument is the field number: 25 lists the heroes whose field 25 is 1.
    catalogue::OnCategoryClicked(25);
    EXPECT_EQ(Listed(), (std::vector<Text>{"青岚剑客#1", "疾风剑豪#3"}));
    // 1 and 1.00000005 belong; 0.9999998 and 2 do not.
    catalogue::OnCategoryClicked(26);
    EXPECT_EQ(Listed(), (std::vector<Text>{"青岚剑客#1", "赤焰法师#2"}));
    for (int item = 1; item <= List()->ItemCount(); ++item)
        EXPECT_EQ(List()->CellValue(item, catalogue::AppliedMarkCell), 0) << item;
    // No member: an empty list, no message.
    test::MessageBoxRecorder boxes;
    // No hero has field 34 set, so the list ends up empty.
    catalogue::OnCategoryClicked(34);
    EXPECT_EQ(List()->ItemCount(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(HeroSearchTest, TheCategoryButtonsWaitOnlyWhileThePanelStandsOpen) {
    // Only 172 blocks the button. Neither of its neighbours 171 and 174 blocks it, and neither do
    // the positions further out.
    for (int left : {172, 174, 1100, 1036, 540, 171}) {
        SCOPED_TRACE(left);
        // Refills the list so that the filter from the previous pass does not carry over.
        catalogue::FillHeroList();
        catalogue::SetSkinPanelLeft(left);
        // Event 0 on the named button is its click.
        platform::RaiseEvent(Main, "远程按钮", 0);
        const std::vector<Text> ranged = {"青岚剑客#1", "赤焰法师#2"};
        EXPECT_EQ(Listed(), left == 172 ? m_all : ranged);
    }
}

TEST_F(HeroSearchTest, TheFirstItemOfACategoryPicksItsFirstMember) {
    // This category has no member and leaves the list empty; the clicks that follow change the
    // filter again before the search narrows it to one hero.
    platform::RaiseEvent(Main, "女性按钮", 0); // nobody
    catalogue::SetSkinPanelLeft(1100);
    platform::RaiseEvent(Main, "远程按钮", 0);
    platform::RaiseEvent(Main, "物理按钮", 0);
    catalogue::FilterHeroesByCategory(26);
    Search("法");
    ASSERT_EQ(Listed(), (std::vector<Text>{"赤焰法师#2"}));
    // Event 1 with an item argument is a click on that item.
    platform::RaiseEvent(Main, HeroList, 1, {1});
    EXPECT_EQ(test::Caption(catalogue::PickedHeroLabel), "赤焰法师");
    // PickedHeroItem holds the item's position in the shown list, 1, and not the hero's record
    // number, which is 2.
    EXPECT_EQ(state::PickedHeroItem, 1);
}

TEST_F(HeroSearchTest, ClickingIntoTheBoxEmptiesThePlaceholderForTheTyping) {
    // The control's focus proxy is the QLineEdit that receives the mouse and key input.
    auto* editor = dynamic_cast<QLineEdit*>(test::ControlWidget(Main, SearchBox)->focusProxy());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(BoxText(), "搜索英雄");
    test::Window(Main)->activateWindow();
    // The window must be active before the click can give the editor focus; the test stops if it
    // does not become active in time.
    ASSERT_TRUE(test::PumpUntil([] { return test::Window(Main)->isActiveWindow(); }, 5000));

    // A click inside the editor, at a point within its bounds.
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    EXPECT_EQ(BoxText(), "");
    EXPECT_EQ(platform::ReadPropertyInt(Main, SearchBox, platform::PropEditColour), 0xFF8080);
    QTest::keyClicks(editor, "abc");
    EXPECT_EQ(BoxText(), "abc");

    // Enter searches what was typed.
    platform::WriteProperty(Main, SearchBox, platform::PropValue, Text("剑"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Listed(), (std::vector<Text>{"青岚剑客#1", "疾风剑豪#3"}));
}

} // namespace
