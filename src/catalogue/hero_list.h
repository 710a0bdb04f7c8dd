#pragma once

// The hero icon list 英雄图标框: one item per hero with its name, its icon, its record number in a
// cell too small to show it, and the applied mark on every hero with an applied skin. The full list,
// the search and the categories all fill it with this one item template.

#include "platform/text/text.h"

#include <functional>

namespace catalogue {

using platform::Bytes;
using platform::Text;

// The cells of a hero item. The hero pick and the apply read the record number from its cell.
inline constexpr int HeroNameCell = 1;
inline constexpr int HeroIconCell = 2;
inline constexpr int RecordNumberCell = 3;
inline constexpr int AppliedMarkCell = 4;

// The kit's font description of the list's text cells: 微软雅黑, 12 pixels, regular, opaque,
// anti-aliased with grid fitting. 59 bytes.
const Bytes& ItemFontData();

// The applied mark: a 48x24 RGBA PNG, a purple tab with 已应用 in white.
Bytes AppliedMarkPicture();

// GameDirectory + "\Air\assets\images\champions\" + key + "_Square_0.png".
Text HeroIconPath(const Text& key);

// Gives the hero list the kit's keyboard focus.
void FocusHeroList();

// The record number that item `item` of the hero list holds; 0 when the list has no such item.
int RecordOfHeroItem(int item);

// Visits records 1 to HeroCount (read once) as the fillings walk them: from the first record, each
// pass on record i, clamped to the last record when HeroCount passes it. The cursor is left where the
// walk ends (record HeroCount + 1 clamped; the first record when HeroCount is 0 or less), where
// routines that read the current record without moving the cursor find it.
void WalkHeroRecords(const std::function<void(int record)>& visit);

// The start of every filling: the list's icons released, its items deleted, its template defined.
void BeginHeroListFilling();
// Appends `record` as the next item: its name, its icon into HeroIconImages (LastHeroIconBitmap), and
// its record number. The item's number.
int AppendHeroItem(int record, const Text& name);

// The full list of records 1 to HeroCount with their applied marks, then the weekly-free strip.
void FillHeroList();
// The " 全部" button.
void OnAllHeroesClicked();

} // namespace catalogue
