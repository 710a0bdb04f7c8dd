#pragma once

// Applying a skin: 应用皮肤 (按钮EX1) on the skin panel records the picked skin as the hero's applied
// skin and marks it, resolves the skin's share link, and either lists the pack in the game's pack
// list at once, when it is already in the game's Game folder, or downloads it there, where the
// download's completion lists it. 按钮EX1 takes no clicks from the click until the apply has ended.

#include "platform/text/text.h"

namespace install {

// What 标签EX2 shows when the skin's link does not resolve to a skin pack.
extern const platform::Text SkinLookupFailedText;

// A skin pack that the lookup found and the Game folder does not hold yet.
struct SkinPack {
    platform::Text url;
    platform::Text name; // the file name in the Game folder and the line of the pack list
    int heroRecord = 0;  // the hero whose skin it is
};

// Event 0 of 按钮EX1: with a skin picked and no apply under way, disables the button and starts
// ApplySkinThreadEntry.
void OnApplySkinClicked();
// The thread routine: runs ApplySkin.
void ApplySkinThreadEntry();
// Takes the picked hero and skin once, records and marks the skin, resolves its link and lists or
// downloads its pack. The hero's record is read and written in single locked steps, so that clicks
// meanwhile cannot move the apply to another hero.
void ApplySkin();
// The thread routine: runs DownloadSkin.
void DownloadSkinThreadEntry(const SkinPack& pack);
// Hands the pack's download to the downloader with 时钟1 showing the progress. A busy downloader
// leaves the panel ready for another try and says so in 标签EX2.
void DownloadSkin(const SkinPack& pack);

// Binds OnApplySkinClicked and ClearAllSkins, the hero page's two skin buttons, to the names the
// window template gives them.
void RegisterSkinRoutines();

} // namespace install
