#pragma once

// The program's side of the downloader's events, on the downloader's thread: the total size for the
// progress display, and the completion of a finished download by its kind.

#include "platform/text/text.h"

namespace downloads {

enum class DownloadKind { Database, UiPack, SkinPack };

// "sj.edb" is the hero database, "ui1.zip" to "ui6.zip" and "还原.zip" are interface packs (compared
// byte for byte, with case), any other name is a skin pack.
DownloadKind DownloadKindOf(const platform::Text& name);

// Event 3 keeps the total size; event 4 completes the download by the name it was started with.
// Other events change nothing. Always 0, the downloader's default.
int OnDownloadEvent(int event, int task, int value1, int value2, int taskAgain);

// The game's menu texture folder, with its trailing backslash: interface packs come down and are
// unpacked there.
platform::Text TextureFolder();

// `arrived`: the whole file stands under its name. A download that did not arrive whole is never
// recorded, opened, unpacked or listed; its display stops and says so.
void CompleteDatabaseDownload(bool arrived);
void CompleteUiPackDownload(const platform::Text& name, bool arrived);
// A skin pack is listed in the game's pack list, and the status names the hero of SkinDownloadHero.
void CompleteSkinDownload(const platform::Text& name, bool arrived);

} // namespace downloads
