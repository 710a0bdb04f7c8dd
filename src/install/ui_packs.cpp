#include "install/ui_packs.h"

#include "downloads/download_completion.h"
#include "downloads/start_download.h"
#include "install/ui_page.h"
#include "install/ui_previews.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "platform/ui/threads.h"
#include "state/program_state.h"

#include <atomic>

namespace install {

using platform::Text;

const Text UiPackNotResolvedText = "获取界面包失败,请稍后重试!";

namespace {

// The share link of sub-page t is field 58 + t of the hero record.
constexpr int UiPackLinkFieldOffset = 58;

// Set by a click, cleared when its worker ends: a second click meanwhile would resolve the link
// again and could remove the archive that the first apply is bringing in.
std::atomic<bool> ApplyRunning{false};

void ShowStatus(const Text& text) {
    platform::WriteProperty(state::MainWindow, "标签EX6", platform::PropValue, text);
}

// 时钟3 shows the progress and 按钮EX4 takes no clicks while a pack downloads.
void ShowDownloadRunning(bool running) {
    platform::WriteProperty(state::MainWindow, "时钟3", platform::PropValue, running ? 1000 : 0);
    platform::WriteProperty(state::MainWindow, "按钮EX4", platform::PropDisabled, running ? 1 : 0);
}

// Only the seven names that the completion unpacks: any other name would be completed as a skin
// pack and listed in the game's pack list. These names are safe as a path, too.
bool IsUiPackName(const Text& name) {
    return downloads::DownloadKindOf(name) == downloads::DownloadKind::UiPack;
}

} // namespace

void OnApplyUiPackClicked() {
    if (ApplyRunning.exchange(true))
        return;
    platform::StartThread(ApplyUiPackThreadEntry);
}

void ApplyUiPackThreadEntry() {
    ApplyUiPack();
    ApplyRunning = false;
}

void ApplyUiPack() {
    const int page = CurrentUiPage();
    if (!IsUiPage(page))
        return;
    const Text link = platform::DbReadText(UiPackLinkFieldOffset + page);

    // Resolved before anything is removed or started, so that a link that fails changes nothing.
    const auto [url, name] = downloads::ResolveDownload(link);
    if (!downloads::IsDownloadUrl(url) || !IsUiPackName(name)) {
        ShowStatus(UiPackNotResolvedText);
        return;
    }

    // Shown before the start: a small pack may be complete, and its completion may have stopped the
    // timer and enabled the button, before StartDownload has returned.
    ShowDownloadRunning(true);
    // The earlier archive of the pack's name goes in the same step as the start: a start that the
    // downloader refuses, a skin pack still downloading or begun since the link was resolved, leaves it.
    if (!downloads::StartDownload(url, downloads::TextureFolder(), name, downloads::EarlierFile::Remove)) {
        ShowDownloadRunning(false);
        ShowStatus(downloads::DownloadBusyText);
    }
}

void RegisterUiPackRoutines() {
    platform::RegisterRoutine("OnApplyUiPackClicked",
                              [](const platform::EventArgs&) { OnApplyUiPackClicked(); });
    platform::RegisterRoutine("OnUiPageChanged", [](const platform::EventArgs&) { OnUiPageChanged(); });
}

} // namespace install
