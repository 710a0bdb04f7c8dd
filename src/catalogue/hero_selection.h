#pragma once

// Picking a hero, in the hero list or in the weekly-free strip, fills the skin panel with the hero's
// name, skin thumbnails and first large picture and slides it in; picking a thumbnail shows that
// skin's large picture. The picks are remembered in the program state for the apply: a hero of the
// hero list by its item (its record number is read from the item when needed), a hero of the strip by
// its record number, and the skin by its item.

#include "platform/text/text.h"

namespace catalogue {

// The skin list's cell that shows a skin's thumbnail (the first one appended in a run).
inline constexpr int ThumbnailCell = 1;
// The layout holds pictures for five skins: large pictures in fields 14 to 18, thumbnails in 19 to 23.
inline constexpr int MostSkins = 5;

// The skin count of a record, field 3 truncated toward zero, as the skin list shows it: 0 to 5.
int SkinCountOf(int record);
// Fills the skin panel with the name and skin thumbnails of `record`.
void ShowSkinsOfRecord(int record);

void OnHeroClicked(int item);
// Looks the hero up by the item's name: the first record, from record 1 on, whose name holds it.
void OnWeeklyFreeHeroClicked(int item);
void OnSkinClicked(int item);

} // namespace catalogue
