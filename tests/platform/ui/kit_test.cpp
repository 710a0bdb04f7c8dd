/*
 * Tests the kit layer behind MainWindow's icon lists, image groups, popup menu and focus routine
 * through the program's exui_ calls. It also covers the pure helpers that read the kit's font
 * description, map alignment codes and convert BGR colours. Each KitTest loads MainWindow and
 * creates an image group in SetUp, then frees the group before closing all windows in TearDown. An
 * icon list has a template of cells shared by its items; items and cells are numbered from 1, and
 * numbers outside the list are expected to be ignored.
 */
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_font.h"
#include "platform/ui/kit_look.h"
#include "support/qt_runtime.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFocusEvent>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using platform::Text;

const Text Main = "MainWindow";
const Text Heroes = "英雄图标框";

// Encodes a 16×16 solid picture in the given format into bytes, the form an image group loads.
platform::Bytes PictureOf(QColor colour, const char* format = "PNG") {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

class KitTest : public testing::Test {
  protected:
    void SetUp() override {
        test::StartQtRuntime();
        ASSERT_TRUE(platform::LoadWindow(Main, false));
        platform::WriteProperty(Main, "英雄框架选择夹", platform::PropValue, 2);
        m_group = platform::exui_leichushihua_GroupphotoEx();
    }
    void TearDown() override {
        platform::exui_leixiaohui_GroupphotoEx(m_group);
        test::CloseAllWindows();
    }

    // Grabs the whole list as drawn and reads one pixel, with inItem measured from the item's
    // top-left corner, so equal offsets compare the same spot of two items.
    QColor PixelOfItem(int item, QPoint inItem) {
        platform::kit::KitIconbox* list = test::IconList(Main, Heroes);
        QImage shot = list->grab().toImage();
        return shot.pixelColor(list->ItemRect(item).topLeft() + inItem);
    }

    platform::ImageGroup* m_group = nullptr;
};

TEST_F(KitTest, TheItemTemplateSurvivesDeletingTheItems) {
    // A text cell and a picture cell make the template; items added afterwards get both cells and
    // are numbered from 1 in the order added.
    platform::exui_charuyuansu_IconboxEx(Main, Heroes, platform::IconCellText, 0, 95, 100, 20, false, 3);
    platform::exui_charuyuansu_IconboxEx(Main, Heroes, platform::IconCellPicture, 10, 10, 80, 80);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(platform::exui_jiaruxiangmu_IconboxEx(Main, Heroes, true), i);
        platform::exui_zhiwenben_IconboxEx(Main, Heroes, i, 1, "英雄" + std::to_string(i), true);
    }
    EXPECT_EQ(platform::exui_quwenben_IconboxEx(Main, Heroes, 2, 1), "英雄2");

    // A cell appended while items exist reaches every item, empty.
    platform::exui_charuyuansu_IconboxEx(Main, Heroes, platform::IconCellText, 0, 10, 5, 1);
    EXPECT_EQ(platform::exui_quwenben_IconboxEx(Main, Heroes, 3, 3), "");
    platform::exui_zhiwenben_IconboxEx(Main, Heroes, 3, 3, "42", false);
    EXPECT_EQ(platform::exui_quwenben_IconboxEx(Main, Heroes, 3, 3), "42");

    // Deleting all items keeps the three template cells, so the next item is numbered 1 again, has
    // every cell empty and still takes text.
    platform::exui_shanchuquanbu_IconboxEx(Main, Heroes);
    platform::kit::KitIconbox* list = test::IconList(Main, Heroes);
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(list->CellCount(), 3);
    EXPECT_EQ(platform::exui_jiaruxiangmu_IconboxEx(Main, Heroes, false), 1);
    for (int cell = 1; cell <= 3; ++cell)
        EXPECT_EQ(platform::exui_quwenben_IconboxEx(Main, Heroes, 1, cell), "") << cell;
    platform::exui_zhiwenben_IconboxEx(Main, Heroes, 1, 3, "7", true);
    EXPECT_EQ(platform::exui_quwenben_IconboxEx(Main, Heroes, 1, 3), "7");
}

TEST_F(KitTest, ItemsAndCellsOutsideTheListAreIgnored) {
    platform::exui_charuyuansu_IconboxEx(Main, Heroes, platform::IconCellText, 0, 0, 10, 10);
    platform::exui_jiaruxiangmu_IconboxEx(Main, Heroes, true);
    // Item 0, item 2 and cells 0 or 2 lie just outside a list of one item and one cell; -1 lies
    // outside both.
    const std::vector<std::pair<int, int>> outside = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {-1, -1}};
    for (auto [item, cell] : outside) {
        platform::exui_zhiwenben_IconboxEx(Main, Heroes, item, cell, "x", false);
        platform::exui_zhishuzhi_IconboxEx(Main, Heroes, item, cell, 5, false);
        EXPECT_EQ(platform::exui_quwenben_IconboxEx(Main, Heroes, item, cell), "");
    }
    EXPECT_EQ(platform::exui_quwenben_IconboxEx(Main, Heroes, 1, 1), "");
    platform::exui_zhixuanzhong_IconboxEx(Main, Heroes, 1);
    platform::exui_zhixuanzhong_IconboxEx(Main, Heroes, 9);
    EXPECT_EQ(test::IconList(Main, Heroes)->Selected(), 1);
}

TEST_F(KitTest, APictureCellShowsItsBitmapUntilTheGroupIsEmptied) {
    platform::exui_charuyuansu_IconboxEx(Main, Heroes, platform::IconCellPicture, 10, 10, 80, 80, false, 1);
    ASSERT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(m_group, PictureOf(Qt::red)), 1);
    int handle = platform::exui_quweitujubing_GroupphotoEx(m_group, 1);
    // Three items whose picture cells hold the group's handle, 0 and -1; only the first should
    // draw the red bitmap, the other two the same empty background.
    for (int value : {handle, 0, -1}) {
        platform::exui_jiaruxiangmu_IconboxEx(Main, Heroes, true);
        platform::exui_zhishuzhi_IconboxEx(Main, Heroes, test::IconList(Main, Heroes)->ItemCount(), 1, value,
                                           true);
    }
    platform::exui_shuaxin_IconboxEx(Main, Heroes);
    // The cell spans 10 to 90 each way, so (50, 50) lies inside it and (5, 5) outside.
    const QPoint middle(50, 50);
    QColor nothing = PixelOfItem(2, middle);
    EXPECT_EQ(PixelOfItem(1, middle), QColor(Qt::red));
    EXPECT_NE(nothing, QColor(Qt::red));
    EXPECT_EQ(PixelOfItem(3, middle), nothing);
    // Outside the cell's rectangle the item shows none of it.
    EXPECT_EQ(PixelOfItem(1, {5, 5}), PixelOfItem(2, {5, 5}));

    // Emptying the group ends its handles: index 1 now gives -1, and item 1, still holding the old
    // handle, draws nothing.
    platform::exui_chuangjian_GroupphotoEx(m_group);
    EXPECT_EQ(platform::exui_quweitujubing_GroupphotoEx(m_group, 1), -1);
    EXPECT_EQ(PixelOfItem(1, middle), nothing);
}

TEST_F(KitTest, ItemsStandInRowsOfTheTemplatesCellsAndSpacing) {
    struct Case {
        const char* list;
        int item;
        QRect place;
    };
    // Each place follows from the item size, a 5-pixel gap and a number per row: in 英雄图标框 item n
    // starts at 105·(n−1), so item 8 is at 735 and item 9 wraps to the second row at 120 + 5 =
    // 125; in 周免英雄图标框 item 10 is at 9·55 = 495; in 英雄小图图片列表框 item 4 opens the second row at 126 +
    // 5 = 131.
    const std::vector<Case> cases = {
        {"英雄图标框", 1, {0, 0, 100, 120}},      {"英雄图标框", 2, {105, 0, 100, 120}},
        {"英雄图标框", 8, {735, 0, 100, 120}},    {"英雄图标框", 9, {0, 125, 100, 120}},
        {"周免英雄图标框", 10, {495, 0, 50, 50}}, {"英雄小图图片列表框", 4, {0, 131, 76, 126}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " item " + std::to_string(c.item));
        platform::exui_charuyuansu_IconboxEx(Main, c.list, platform::IconCellText, 0, 0, 10, 10);
        while (test::IconList(Main, c.list)->ItemCount() < c.item)
            platform::exui_jiaruxiangmu_IconboxEx(Main, c.list, true);
        EXPECT_EQ(test::IconList(Main, c.list)->ItemRect(c.item), c.place);
    }
}

TEST_F(KitTest, ClickingAnItemSelectsItAndRaisesItsNumber) {
    std::vector<int> clicked;
    platform::RegisterRoutine("OnHeroClicked",
                              [&](const platform::EventArgs& args) { clicked.push_back(args[0]); });
    platform::exui_charuyuansu_IconboxEx(Main, Heroes, platform::IconCellText, 0, 95, 100, 20);
    for (int i = 0; i < 12; ++i)
        platform::exui_jiaruxiangmu_IconboxEx(Main, Heroes, true);
    platform::kit::KitIconbox* list = test::IconList(Main, Heroes);
    // Only a press and release on the same item raises OnHeroClicked, with the item number; the
    // gap raises nothing, and a press on 2 released on 3 raises nothing but leaves item 2
    // selected.
    test::Click(list, list->ItemRect(10).center());
    test::Click(list, list->ItemRect(12).bottomRight() + QPoint(3, 3)); // the gap between items
    test::Press(list, list->ItemRect(2).center());                      // pressed on one, released on another
    test::Release(list, list->ItemRect(3).center());
    EXPECT_EQ(clicked, std::vector<int>{10});
    EXPECT_EQ(list->Selected(), 2);
    platform::RegisterRoutine("OnHeroClicked", {});
}

TEST_F(KitTest, AnImageGroupTakesPicturesOnly) {
    // A picture cut off after 20 bytes, which must be rejected although it starts like a real one.
    const platform::Bytes truncated = PictureOf(Qt::blue).substr(0, 20);
    EXPECT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(m_group, ""), -1);
    EXPECT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(m_group, "not a picture"), -1);
    EXPECT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(m_group, truncated), -1);
    EXPECT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(m_group, PictureOf(Qt::blue)), 1);
    EXPECT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(m_group, PictureOf(Qt::green, "JPG")), 2);

    int first = platform::exui_quweitujubing_GroupphotoEx(m_group, 1);
    int second = platform::exui_quweitujubing_GroupphotoEx(m_group, 2);
    EXPECT_NE(first, second);
    for (int handle : {first, second})
        EXPECT_TRUE(handle != 0 && handle != -1);
    for (int index : {0, 3, -1})
        EXPECT_EQ(platform::exui_quweitujubing_GroupphotoEx(m_group, index), -1) << index;

    // After emptying, indexes count from 1 again, under handles never given before.
    platform::exui_chuangjian_GroupphotoEx(m_group);
    EXPECT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(m_group, PictureOf(Qt::blue)), 1);
    int again = platform::exui_quweitujubing_GroupphotoEx(m_group, 1);
    EXPECT_NE(again, first);
    EXPECT_NE(again, second);
}

// Global so that a plain function can record the chosen values; it persists across tests, so the
// menu test clears it first.
std::vector<int> g_chosen;
void RecordChoice(int value) {
    g_chosen.push_back(value);
}

TEST_F(KitTest, TheMenuKeepsItsItemsInOrderAndCallsItsRoutine) {
    g_chosen.clear();
    platform::PopupMenu* menu = platform::exui_leichushihua_MenuEx();
    platform::exui_zhishuxing_MenuEx(menu, RecordChoice, {}, 0xF30A0A, 0x990BF2, 25, 0, 16, 16, 3, 3, {}, 0);
    platform::exui_charuxiangmu_MenuEx(menu, 1, "官方网站");
    platform::exui_charuxiangmu_MenuEx(menu, 2, "留言反馈");
    EXPECT_EQ(platform::MenuItemTitles(menu), (std::vector<Text>{"官方网站", "留言反馈"}));

    // ChooseMenuItem calls the routine with the item's value, 2 here, and ignores a value that no
    // item has.
    platform::ChooseMenuItem(menu, 2);
    platform::ChooseMenuItem(menu, 9); // no such item
    EXPECT_EQ(g_chosen, std::vector<int>{2});

    // The menu the user sees: the same items, at least the width asked for; choosing one calls the
    // routine with its value.
    platform::exui_danchu_MenuEx(menu, 80, 0);
    // exui_danchu_MenuEx returns with the menu still open as the active popup, so the test reads
    // it there and closes it itself.
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->actions().size(), 2);
    EXPECT_EQ(shown->actions()[0]->text(), QString::fromUtf16(u"官方网站"));
    EXPECT_EQ(shown->actions()[1]->text(), QString::fromUtf16(u"留言反馈"));
    EXPECT_GE(shown->width(), 80);
    shown->actions()[0]->trigger();
    EXPECT_EQ(g_chosen, (std::vector<int>{2, 1}));
    shown->close();
    platform::exui_leixiaohui_MenuEx(menu);
}

TEST_F(KitTest, TheKitsFocusMovesWithFocusEvents) {
    std::vector<int> focus;
    platform::RegisterRoutine("OnSearchBoxFocus",
                              [&](const platform::EventArgs& args) { focus.push_back(args[0]); });
    int search = platform::UnitWindowHandle(Main, "搜索英雄编辑框");
    int heroes = platform::UnitWindowHandle(Main, Heroes);
    EXPECT_NE(search, heroes);
    EXPECT_NE(search, 0);

    // Giving focus to the search box raises OnSearchBoxFocus with 2, and moving it to the hero
    // list raises 0; repeats and an unknown handle raise nothing.
    platform::exui_zujianzhijiaodian_kuozhanjiekou(search, true);
    platform::exui_zujianzhijiaodian_kuozhanjiekou(search, true); // has it already: nothing
    platform::exui_zujianzhijiaodian_kuozhanjiekou(heroes, true);
    platform::exui_zujianzhijiaodian_kuozhanjiekou(heroes, true);
    platform::exui_zujianzhijiaodian_kuozhanjiekou(12345, true); // no such control: nothing
    EXPECT_EQ(focus, (std::vector<int>{2, 0}));

    // The user's click into the box moves the kit's focus the same way.
    QWidget* editor = test::ControlWidget(Main, "搜索英雄编辑框")->focusProxy();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(editor, &in);
    EXPECT_EQ(focus, (std::vector<int>{2, 0, 2}));
    platform::RegisterRoutine("OnSearchBoxFocus", {});
}

TEST_F(KitTest, PictureResourcesHoldTheAppliedMark) {
    QImage mark = QImage::fromData(QByteArray::fromStdString(platform::PictureResource("applied_mark.png")));
    EXPECT_EQ(mark.size(), QSize(48, 24));
    // The transparent corner at the left of the tab, and the tab's purple.
    EXPECT_EQ(mark.pixelColor(0, 23).alpha(), 0);
    EXPECT_EQ(mark.pixelColor(47, 1).rgb(), QColor(136, 103, 141).rgb());
    EXPECT_TRUE(platform::PictureResource("no_such_picture.png").empty());
}

// Four bytes of value, least significant first, as the font block stores its numbers.
std::string Le(int value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// The kit's font description, built as the program builds it.
platform::Bytes FontBlock(int kind, const std::vector<std::string>& fields) {
    // The length 12 is passed because the header holds a zero byte, where the C-string constructor
    // would stop; six header bytes are followed by the six characters of EX_UI-.
    std::string block("\xFF\xD8\xFF\xE0\x00\x10"
                      "EX_UI-",
                      12);
    // Next come the block kind as four bytes and the fields joined by |; number fields are raw
    // four-byte values and may contain zero bytes.
    block += Le(kind);
    for (std::size_t i = 0; i < fields.size(); ++i)
        block += (i ? "|" : "") + fields[i];
    return block;
}

TEST(KitFontTest, TheFontDescriptionIsReadFieldByField) {
    struct Case {
        const char* name;
        platform::Bytes bytes;
        Text face;
        int size, style, opacity, rendering;
    };
    const Text yahei = "微软雅黑";
    const platform::Bytes itemFont =
        FontBlock(9, {yahei, Le(12), Le(0), Le(254), Le(3), Le(0), Le(0), Le(254)});
    // Missing fields fall back to face 微软雅黑, size 12, style 0, opacity 254 and rendering 3; a size
    // below 1 also gives 12, opacity is clamped to 0..254, and a block of another kind than 9, or
    // no block at all, gives all the defaults.
    const std::vector<Case> cases = {
        {"the hero list's font", itemFont, yahei, 12, 0, 254, 3},
        {"59 bytes", itemFont.substr(0, 59), yahei, 12, 0, 254, 3},
        {"size below 1", FontBlock(9, {"Arial", Le(0), Le(3), Le(100), Le(1)}), "Arial", 12, 3, 100, 1},
        {"opacity clamped high", FontBlock(9, {"Arial", Le(20), Le(0), Le(999)}), "Arial", 20, 0, 254, 3},
        {"opacity clamped low", FontBlock(9, {"Arial", Le(20), Le(0), Le(-4)}), "Arial", 20, 0, 0, 3},
        {"face only", FontBlock(9, {"SimSun"}), "SimSun", 12, 0, 254, 3},
        {"another kind of block", FontBlock(4, {"Arial", Le(30)}), yahei, 12, 0, 254, 3},
        {"no block at all", "Arial|30", yahei, 12, 0, 254, 3},
        {"empty", "", yahei, 12, 0, 254, 3},
    };
    // Pins the length so that the 59-byte case is the whole block.
    EXPECT_EQ(itemFont.size(), 59u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::kit::FontDescription font = platform::kit::ParseFontDescription(c.bytes);
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.style, c.style);
        EXPECT_EQ(font.opacity, c.opacity);
        EXPECT_EQ(font.rendering, c.rendering);
    }
    QFont font = platform::kit::ToQFont(
        platform::kit::ParseFontDescription(FontBlock(9, {"Arial", Le(15), Le(1 | 2 | 4 | 8)})));
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_TRUE(font.bold() && font.italic() && font.underline() && font.strikeOut());
}

TEST(KitLookTest, AlignmentCodesPlaceTextByThirds) {
    // A code reads as three columns of three: code / 3 picks left, centre or right and code % 3
    // top, centre or bottom, so 8 is right and bottom; 9 lies outside and gives top left.
    const std::vector<std::pair<int, Qt::Alignment>> cases = {
        {0, Qt::AlignLeft | Qt::AlignTop},     {1, Qt::AlignLeft | Qt::AlignVCenter},
        {3, Qt::AlignHCenter | Qt::AlignTop},  {4, Qt::AlignHCenter | Qt::AlignVCenter},
        {8, Qt::AlignRight | Qt::AlignBottom}, {9, Qt::AlignLeft | Qt::AlignTop},
    };
    for (auto [code, alignment] : cases)
        EXPECT_EQ(platform::kit::AlignmentOf(code), alignment) << code;
    // Colours keep red in the low byte: 0xFF8080 is red 0x80, green 0x80, blue 0xFF.
    EXPECT_EQ(platform::kit::FromBgr(0xFF8080), QColor(0x80, 0x80, 0xFF));
    EXPECT_EQ(platform::kit::ToBgr(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

} // namespace
