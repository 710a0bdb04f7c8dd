#pragma once

// The hero list by name and by category: the search box 搜索英雄编辑框 with its search picture, and
// the ten category buttons above the list. A filtered list holds the same items as the full one, but
// never the applied mark.

#include "platform/text/text.h"

#include <array>

namespace catalogue {

// The search box's template text, which stands in it until it gets the focus.
inline const platform::Text SearchPlaceholder = "搜索英雄";

struct CategoryButton {
    const char* routine; // the handler's name in the window template
    int field;           // the hero record's flag of the category
};
// 近战, 远程, 物理, 法术, 坦克, 辅助, 打野, 突进, 男性, 女性: fields 25 to 34.
inline constexpr std::array<CategoryButton, 10> CategoryButtons = {{
    {"OnMeleeCategoryClicked", 25},
    {"OnRangedCategoryClicked", 26},
    {"OnPhysicalCategoryClicked", 27},
    {"OnMagicCategoryClicked", 28},
    {"OnTankCategoryClicked", 29},
    {"OnSupportCategoryClicked", 30},
    {"OnJungleCategoryClicked", 31},
    {"OnDiveCategoryClicked", 32},
    {"OnMaleCategoryClicked", 33},
    {"OnFemaleCategoryClicked", 34},
}};

// Lists the heroes whose name holds the box's text (bytes compared exactly, matches starting on a
// character). The placeholder or an empty box only empties the box and gives it the focus; nothing
// found shows a message and then the full list.
void SearchHeroes();
// Lists the heroes whose flag in `field` lies within 0.0000001 of 1.
void FilterHeroesByCategory(int field);

void OnSearchButtonClicked();
// Enter (13) searches.
void OnSearchBoxKey(int key);
// Gaining the kit's focus (2) empties the box and writes in light blue.
void OnSearchBoxFocus(int focus);
// A category button: filters unless the skin panel stands open over the list.
void OnCategoryClicked(int field);

} // namespace catalogue
