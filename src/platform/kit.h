#pragma once

// The control kit's objects and operations, under the kit's own names: the image group, the pop-up
// menu and the icon list's item operations. Safe to call from any thread.

#include "platform/text.h"

#include <vector>

namespace platform {

// Image group: decoded pictures by 1-based index.
class ImageGroup;
ImageGroup* exui_leichushihua_GroupphotoEx();               // create
void exui_leixiaohui_GroupphotoEx(ImageGroup* group);       // destroy
void exui_chuangjian_GroupphotoEx(ImageGroup* group);       // empty; earlier handles show nothing
// Appends the picture; its index, or -1 when the bytes are no picture (empty bytes included).
int exui_zairuweitucongzijieji_GroupphotoEx(ImageGroup* group, const Bytes& picture);
// The bitmap handle of an index, what a list cell holds to show it; -1 outside the group.
int exui_quweitujubing_GroupphotoEx(ImageGroup* group, int index);

// Pop-up menu.
class PopupMenu;
using MenuItemRoutine = void (*)(int value);
PopupMenu* exui_leichushihua_MenuEx();         // create
void exui_leixiaohui_MenuEx(PopupMenu* menu);  // destroy
void exui_zhishuxing_MenuEx(PopupMenu* menu, MenuItemRoutine itemRoutine, const Bytes& skin,
                            unsigned firstColour, unsigned secondColour, int itemHeight,
                            int separatorHeight, int layout1, int layout2, int layout3, int layout4,
                            const Bytes& font, int lastLayout);
// Appends an item (the position and the kit's five further arguments at their defaults).
void exui_charuxiangmu_MenuEx(PopupMenu* menu, int value, const Text& title);
// Opens the menu at the mouse, at least `leastWidth` pixels wide; sub-menu 0 is the top level.
void exui_danchu_MenuEx(PopupMenu* menu, int leastWidth, int subMenu);
// Tests: the titles of the items in order, and choosing an item as the user would.
std::vector<Text> MenuItemTitles(PopupMenu* menu);
void ChooseMenuItem(PopupMenu* menu, int value);

} // namespace platform
