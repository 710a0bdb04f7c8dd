#pragma once

// The applied mark of an apply: on the skin in the skin list, and on the hero in the hero list.

namespace install {

// Appends the mark cell to the skin list's item template, puts the mark into cell 2 of item `skin`,
// selects that item and draws the list. An item the list does not have is left alone.
void MarkAppliedSkin(int skin);
// Puts a copy of the mark into the hero list's mark cell of item `item`, drawn at once. An item the
// list does not have is left alone.
void MarkAppliedHero(int item);

} // namespace install
