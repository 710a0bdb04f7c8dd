/*
 * Defines the shared state with its starting values: pointers are null, counters zero and texts
 * empty until InitGlobals creates the image groups, registry reader, menu and downloader, and
 * ReleaseGlobals releases them again.
 */
#include "state/program_state.h"

namespace state {

// Declared in the order that the exit clean-up walks them.
SharedText PictureAd4Link;
std::array<SharedText, 8> TextAdLinks;
std::atomic<int> HeroCount{0};
std::atomic<int> PickedFromWeeklyList{0};
std::atomic<int> WeeklyPickedRecord{0};
SharedText GameDirectory;
std::atomic<int> PickedHeroItem{0};
platform::ImageGroup* SkinThumbnailImages = nullptr;
SharedText PictureAd2Link;
SharedText PictureAd1Link;
platform::ImageGroup* HeroIconImages = nullptr;
platform::ImageGroup* AppliedMarkImages = nullptr;
std::atomic<int> AppliedMarkBitmap{0};
std::atomic<int> LastHeroIconBitmap{0};
platform::ImageGroup* WeeklyFreeIconImages = nullptr;
RegistryReader* Registry = nullptr;
platform::PopupMenu* MainMenu = nullptr;
SharedText OfficialSiteUrl;
std::atomic<int> ProgramVersion{0};
std::atomic<int> DataVersion{0};
SharedText CurrentDownloadName;
std::atomic<int> DatabaseLoaded{0};
SharedText PictureAd3Link;
// A plain record, not atomic: InitGlobals and ReleaseGlobals write it only while holding
// DownloaderLock.
platform::TaskParam DownloadTask;
platform::Download* Downloader = nullptr;
std::atomic<double> DownloadTotalSize{0.0};
std::atomic<int> PickedSkin{0};
std::atomic<int> SkinDownloadHero{0};

std::mutex& DownloaderLock() {
    // A function-local static is built on the first call, so the lock exists whenever it is first
    // asked for.
    static std::mutex lock;
    return lock;
}

} // namespace state
