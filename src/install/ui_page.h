#pragma once

// The sub-pages of 选择夹EX1 on the interface page, one for each interface pack.

#include "platform/text/text.h"

namespace install {

inline const platform::Text UiPageTabs = "选择夹EX1";
inline constexpr int UiPageCount = 7;

// The current sub-page, counted from 1.
int CurrentUiPage();
bool IsUiPage(int page);

} // namespace install
