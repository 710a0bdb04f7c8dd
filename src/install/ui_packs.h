#pragma once

// The interface page: each of the seven sub-pages of 选择夹EX1 offers an interface pack, whose share
// link is field 58 + page of the current hero record. 应用界面 (按钮EX4) resolves the link and
// downloads the pack into the game's menu texture folder, where the download's completion unpacks
// it; the last sub-page, 还原界面, puts the game's own textures back.

#include "platform/text/text.h"

namespace install {

// What 标签EX6 says when the pack's link does not resolve to one of the interface packs.
extern const platform::Text UiPackNotResolvedText;

// Event 0 of 按钮EX4: starts ApplyUiPackThreadEntry, unless an earlier apply is still on its way to
// the downloader.
void OnApplyUiPackClicked();
// The thread routine: runs ApplyUiPack.
void ApplyUiPackThreadEntry();
// Resolves the current sub-page's pack, removes an earlier file of its name from the texture folder
// and hands the download to the downloader, with 时钟3 showing the progress and 按钮EX4 disabled
// until the completion. A link that does not resolve, or a busy downloader, changes no file and
// leaves the button enabled; 标签EX6 says why.
void ApplyUiPack();

// Binds OnApplyUiPackClicked and OnUiPageChanged to the names the window template gives them.
void RegisterUiPackRoutines();

} // namespace install
