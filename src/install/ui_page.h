#pragma once

// The sub-pages of 选择夹EX1 on the interface page, one for each of the seven interface packs.

namespace install {

// The current sub-page, counted from 1.
int CurrentUiPage();
bool IsUiPage(int page);

} // namespace install
