#pragma once

// The control kit's objects and operations, under the kit's own names: the image group, the pop-up
// menu, the icon list's item operations and the kit's keyboard focus. Safe to call from any thread;
// the operations on controls are handed to the UI thread. A missing window or control, or a control
// of another kind, is a runtime error.

#include "platform/text/text.h"

#include <vector>

namespace platform {

// Image group: decoded pictures by 1-based index.
class ImageGroup;
ImageGroup* exui_leichushihua_GroupphotoEx();         // create
void exui_leixiaohui_GroupphotoEx(ImageGroup* group); // destroy
void exui_chuangjian_GroupphotoEx(ImageGroup* group); // empty; earlier handles show nothing
// Appends the picture; its index, or -1 when the bytes are no picture (empty bytes included).
int exui_zairuweitucongzijieji_GroupphotoEx(ImageGroup* group, const Bytes& picture);
// The bitmap handle of an index, what a list cell holds to show it; -1 outside the group.
int exui_quweitujubing_GroupphotoEx(ImageGroup* group, int index);

// Pop-up menu.
class PopupMenu;
using MenuItemRoutine = void (*)(int value);
PopupMenu* exui_leichushihua_MenuEx();        // create
void exui_leixiaohui_MenuEx(PopupMenu* menu); // destroy
void exui_zhishuxing_MenuEx(PopupMenu* menu, MenuItemRoutine itemRoutine, const Bytes& skin,
                            unsigned firstColour, unsigned secondColour, int itemHeight, int separatorHeight,
                            int layout1, int layout2, int layout3, int layout4, const Bytes& font,
                            int lastLayout);
// Appends an item (the position and the kit's five further arguments at their defaults).
void exui_charuxiangmu_MenuEx(PopupMenu* menu, int value, const Text& title);
// Opens the menu at the mouse, at least `leastWidth` pixels wide; sub-menu 0 is the top level.
void exui_danchu_MenuEx(PopupMenu* menu, int leastWidth, int subMenu);
// Tests: the titles of the items in order, and choosing an item as the user would.
std::vector<Text> MenuItemTitles(PopupMenu* menu);
void ChooseMenuItem(PopupMenu* menu, int value);

// Icon lists, addressed by (window, control name). Items and cells count from 1.
inline constexpr int IconCellText = 0;
inline constexpr int IconCellPicture = 1;
// Appends a cell to the list's item template; every item the list holds gets the new cell, empty.
// The rectangle lies inside the item. A text cell draws its text with the wrap flag, the alignment
// code (0 to 8: horizontal code / 3 left, centre, right; vertical code % 3 top, middle, bottom), the
// kit's font description (empty: the kit's default font) and the colour 0x00BBGGRR; a picture cell
// draws the picture of the bitmap handle it holds, scaled to its rectangle.
void exui_charuyuansu_IconboxEx(const Text& window, const Text& list, int kind, int left, int top, int width,
                                int height, bool wrap = false, int alignment = 0, const Bytes& font = {},
                                unsigned colour = 0);
// Deletes every item; the template stays.
void exui_shanchuquanbu_IconboxEx(const Text& window, const Text& list);
// Appends an item with one empty cell per template cell; its number. `noRedraw`: the repaint is left
// to a later exui_shuaxin_IconboxEx.
int exui_jiaruxiangmu_IconboxEx(const Text& window, const Text& list, bool noRedraw);
// A cell's text, or its value (a picture cell's bitmap handle); an item or cell outside the list is
// ignored.
void exui_zhiwenben_IconboxEx(const Text& window, const Text& list, int item, int cell, const Text& text,
                              bool noRedraw);
void exui_zhishuzhi_IconboxEx(const Text& window, const Text& list, int item, int cell, int value,
                              bool noRedraw);
// A cell's text; empty outside the list.
Text exui_quwenben_IconboxEx(const Text& window, const Text& list, int item, int cell);
// Shows the item as the list's selected one; an item outside the list is ignored.
void exui_zhixuanzhong_IconboxEx(const Text& window, const Text& list, int item);
void exui_shuaxin_IconboxEx(const Text& window, const Text& list);

// The kit's keyboard focus. The handle of a control, what the focus operation takes.
int UnitWindowHandle(const Text& window, const Text& control);
// `focus` true: the control gets the kit's keyboard focus; the control that loses it gets its focus
// event (13) with 0, then this one with 2; nothing when it has the focus already. False: a control
// that has the focus loses it (its event with 0). An unknown handle is ignored.
void exui_zujianzhijiaodian_kuozhanjiekou(int handle, bool focus);

// The bytes of a picture compiled into the program ("applied_mark.png", ...); empty when there is
// no picture of that name.
Bytes PictureResource(const Text& name);

} // namespace platform
