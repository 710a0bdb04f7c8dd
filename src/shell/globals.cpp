#include "app/globals.h"

#include "app/program_state.h"
#include "app/registry_reader.h"
#include "platform/kit.h"

#include <atomic>

namespace app {

namespace {

// Armed by InitGlobals, disarmed by the one ReleaseGlobals that runs.
std::atomic<bool> StateLive{false};

// The conventional password of anonymous FTP: an e-mail address, 17 characters.
const platform::Text AnonymousFtpPassword = "guest@example.org";

void FillTaskDefaults(platform::TaskParam& task) {
    task = platform::TaskParam{};
    task.Options = 1;
    task.FtpUser = "anonymous";
    task.FtpPassword = AnonymousFtpPassword;
    task.Connections = 1;
    task.ConnectTimeout = 20000;
    task.SendTimeout = 20000;
    task.ReceiveTimeout = 20000;
    task.StopWait = 1000;
    task.ReceiveSize = 20480;
    task.SendSize = 1024;
    task.FtpTransferMode = 1;
    task.ModeExtensions = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";
}

void DestroyImageGroup(platform::ImageGroup*& group) {
    platform::exui_leixiaohui_GroupphotoEx(group);
    group = nullptr;
}

} // namespace

std::mutex& DownloaderLock() {
    static std::mutex lock;
    return lock;
}

void InitGlobals() {
    SkinThumbnailImages = platform::exui_leichushihua_GroupphotoEx();
    HeroIconImages = platform::exui_leichushihua_GroupphotoEx();
    AppliedMarkImages = platform::exui_leichushihua_GroupphotoEx();
    WeeklyFreeIconImages = platform::exui_leichushihua_GroupphotoEx();
    Registry = new RegistryReader;
    MainMenu = platform::exui_leichushihua_MenuEx();
    {
        std::lock_guard lock(DownloaderLock());
        FillTaskDefaults(DownloadTask);
        Downloader = platform::DownloadCreate();
    }
    StateLive = true;
}

void ReleaseGlobals() {
    if (!StateLive.exchange(false))
        return;

    // First the downloader: its completion runs on a thread of its own and reads the texts and the
    // database below. Destroying it stops a running download and waits at most the task's StopWait.
    {
        std::lock_guard lock(DownloaderLock());
        platform::DownloadDestroy(Downloader);
        Downloader = nullptr;
        DownloadTask = platform::TaskParam{};
    }

    // The texts stay valid objects: a worker that still reads one gets the empty text.
    PictureAd4Link = platform::Text();
    for (SharedText& link : TextAdLinks)
        link = platform::Text();
    GameDirectory = platform::Text();
    DestroyImageGroup(SkinThumbnailImages);
    PictureAd2Link = platform::Text();
    PictureAd1Link = platform::Text();
    // An apply worker may still be adding the applied mark to the hero icons: their pictures go,
    // the group itself stays for the few moments until the process ends.
    platform::exui_chuangjian_GroupphotoEx(HeroIconImages);
    DestroyImageGroup(AppliedMarkImages);
    DestroyImageGroup(WeeklyFreeIconImages);
    delete Registry;
    Registry = nullptr;
    platform::exui_leixiaohui_MenuEx(MainMenu);
    MainMenu = nullptr;
    OfficialSiteUrl = platform::Text();
    CurrentDownloadName = platform::Text();
    PictureAd3Link = platform::Text();
    SkinDownloadUrl = platform::Text();
}

int ModuleInit1() {
    return 0;
}

int ModuleInit2() {
    return 0;
}

int ModuleInit3() {
    ModuleInit3Body();
    return 0;
}

void ModuleInit3Body() {}

} // namespace app
