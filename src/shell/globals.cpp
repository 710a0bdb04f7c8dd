#include "shell/globals.h"

#include "platform/ui/kit.h"
#include "state/program_state.h"
#include "state/registry_reader.h"

#include <atomic>

namespace shell {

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

void InitGlobals() {
    state::SkinThumbnailImages = platform::exui_leichushihua_GroupphotoEx();
    state::HeroIconImages = platform::exui_leichushihua_GroupphotoEx();
    state::AppliedMarkImages = platform::exui_leichushihua_GroupphotoEx();
    state::WeeklyFreeIconImages = platform::exui_leichushihua_GroupphotoEx();
    state::Registry = new state::RegistryReader;
    state::MainMenu = platform::exui_leichushihua_MenuEx();
    {
        std::lock_guard lock(state::DownloaderLock());
        FillTaskDefaults(state::DownloadTask);
        state::Downloader = platform::DownloadCreate();
    }
    StateLive = true;
}

void ReleaseGlobals() {
    if (!StateLive.exchange(false))
        return;

    // First the downloader: its completion runs on a thread of its own and reads the texts and the
    // database below. Destroying it stops a running download and waits at most the task's StopWait.
    {
        std::lock_guard lock(state::DownloaderLock());
        platform::DownloadDestroy(state::Downloader);
        state::Downloader = nullptr;
        state::DownloadTask = platform::TaskParam{};
    }

    // The texts stay valid objects: a worker that still reads one gets the empty text.
    state::PictureAd4Link = platform::Text();
    for (state::SharedText& link : state::TextAdLinks)
        link = platform::Text();
    state::GameDirectory = platform::Text();
    DestroyImageGroup(state::SkinThumbnailImages);
    state::PictureAd2Link = platform::Text();
    state::PictureAd1Link = platform::Text();
    // An apply worker may still be adding the applied mark to the hero icons: their pictures go,
    // the group itself stays for the few moments until the process ends.
    platform::exui_chuangjian_GroupphotoEx(state::HeroIconImages);
    DestroyImageGroup(state::AppliedMarkImages);
    DestroyImageGroup(state::WeeklyFreeIconImages);
    delete state::Registry;
    state::Registry = nullptr;
    platform::exui_leixiaohui_MenuEx(state::MainMenu);
    state::MainMenu = nullptr;
    state::OfficialSiteUrl = platform::Text();
    state::CurrentDownloadName = platform::Text();
    state::PictureAd3Link = platform::Text();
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

} // namespace shell
