#pragma once

// The program state: the globals that the windows' handlers, the workers and the downloader's thread
// share, created at start and released at the end of the run. Texts and numbers are replaced whole
// (SharedValue, atomics), so a reader on another thread sees the old value or the new one.

#include "platform/net/downloader.h"
#include "platform/shared_value.h"
#include "platform/text/text.h"
#include "platform/ui/kit.h"

#include <array>
#include <atomic>
#include <mutex>

namespace state {

class RegistryReader;

using SharedText = platform::SharedValue<platform::Text>;

// The program's own version number.
inline constexpr int BuiltInProgramVersion = 5;

extern SharedText PictureAd1Link, PictureAd2Link, PictureAd3Link, PictureAd4Link;
extern std::array<SharedText, 8> TextAdLinks; // TextAd1Link to TextAd8Link
extern std::atomic<int> HeroCount;
extern std::atomic<int> PickedFromWeeklyList;
extern std::atomic<int> WeeklyPickedRecord;
extern SharedText GameDirectory;
extern std::atomic<int> PickedHeroItem;
extern platform::ImageGroup* SkinThumbnailImages;
extern platform::ImageGroup* HeroIconImages;
extern platform::ImageGroup* AppliedMarkImages;
extern std::atomic<int> AppliedMarkBitmap;
extern std::atomic<int> LastHeroIconBitmap;
extern platform::ImageGroup* WeeklyFreeIconImages;
extern RegistryReader* Registry;
extern platform::PopupMenu* MainMenu;
extern SharedText OfficialSiteUrl;
extern std::atomic<int> ProgramVersion;
extern std::atomic<int> DataVersion;
extern SharedText CurrentDownloadName;
extern std::atomic<int> DatabaseLoaded;
extern platform::TaskParam DownloadTask;
extern platform::Download* Downloader;
extern std::atomic<double> DownloadTotalSize;
extern std::atomic<int> PickedSkin;
// The record of the hero whose skin pack downloads: its completion names that hero, whichever
// record the user has moved to meanwhile.
extern std::atomic<int> SkinDownloadHero;

// Held by whoever hands DownloadTask to Downloader and by the exit clean-up while it destroys the
// downloader: a worker that starts a download late finds Downloader null instead of destroyed.
std::mutex& DownloaderLock();

// The names of the two windows' templates.
inline const platform::Text MainWindow = "MainWindow";
inline const platform::Text FeedbackWindow = "FeedbackWindow";

} // namespace state
