#include "install/apply_skin.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_record.h"
#include "downloads/download_completion.h"
#include "downloads/pack_list.h"
#include "downloads/start_download.h"
#include "install/applied_marks.h"
#include "install/clear_skins.h"
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "platform/ui/threads.h"
#include "state/program_state.h"

#include <optional>

namespace install {

using platform::Text;

const Text SkinLookupFailedText = "获取下载地址失败 /(ㄒoㄒ)/~~";

namespace {

using state::MainWindow;

const Text ApplyButton = "按钮EX1";
const Text ApplyStatus = "标签EX2";
const Text ProgressTimer = "时钟1";

// The skin to apply and the record of its hero, as the picks named them when the apply began.
struct PickedSkinOfHero {
    int record = 0;
    int skin = 0;
};

void ShowStatus(const Text& text) {
    platform::WriteProperty(MainWindow, ApplyStatus, platform::PropValue, text);
}

void EnableApplyButton() {
    platform::WriteProperty(MainWindow, ApplyButton, platform::PropDisabled, 0);
}

void SetProgressTimer(int period) {
    platform::WriteProperty(MainWindow, ProgressTimer, platform::PropValue, period);
}

Text GameFolder() {
    return state::GameDirectory.Get() + "\\Game\\";
}

// The name becomes a path in the Game folder and a line of the pack list, downloaded or not: it must
// be safe as both, and a name that the completion takes for a skin pack, which alone enables the
// button again.
bool IsSkinPackName(const Text& name) {
    return downloads::IsSafeDownloadName(name) &&
           downloads::DownloadKindOf(name) == downloads::DownloadKind::SkinPack;
}

// Runs on the UI thread, where the picks are made, so that no click falls between reading them,
// recording the skin and marking it. Nothing when the hero list was filled anew since the hero was
// picked there and no longer has its item.
std::optional<PickedSkinOfHero> RecordPickedSkin() {
    const bool fromWeeklyList = state::PickedFromWeeklyList == 1;
    const int heroItem = state::PickedHeroItem;
    const PickedSkinOfHero picked{fromWeeklyList ? state::WeeklyPickedRecord.load()
                                                 : catalogue::RecordOfHeroItem(heroItem),
                                  state::PickedSkin};
    if (picked.record < 1)
        return std::nullopt;
    platform::DbWriteFieldOf(picked.record, catalogue::AppliedSkinField, picked.skin);
    MarkAppliedSkin(picked.skin);
    // A hero of the weekly-free strip gets its mark when the full list is next filled.
    if (!fromWeeklyList)
        MarkAppliedHero(heroItem);
    return picked;
}

void ShowListed(bool written, int heroRecord) {
    ShowStatus(written ? "应用：" + platform::DbReadTextOf(heroRecord, catalogue::HeroNameField) + " 成功!"
                       : Text("写入配置文件失败!"));
}

} // namespace

void OnApplySkinClicked() {
    if (platform::ReadPropertyInt(MainWindow, ApplyButton, platform::PropDisabled) != 0)
        return;
    if (state::PickedSkin <= 0)
        return;
    platform::WriteProperty(MainWindow, ApplyButton, platform::PropDisabled, 1);
    platform::StartThread(ApplySkinThreadEntry);
}

void ApplySkinThreadEntry() {
    ApplySkin();
}

void ApplySkin() {
    std::optional<PickedSkinOfHero> picked;
    platform::RunOnUiThread([&] { picked = RecordPickedSkin(); });
    if (!picked) {
        EnableApplyButton();
        return;
    }

    ShowStatus("正在为您获取下载地址...");
    const Text link = platform::DbReadTextOf(picked->record, catalogue::SkinLinkBeforeFirst + picked->skin);
    const auto [url, name] = downloads::ResolveDownload(link);
    if (!downloads::IsDownloadUrl(url) || !IsSkinPackName(name)) {
        ShowStatus(SkinLookupFailedText);
        EnableApplyButton();
        return;
    }

    if (!platform::FileExists(GameFolder() + name)) {
        ShowStatus("已获取到下载地址");
        platform::StartThread(
            [pack = SkinPack{url, name, picked->record}] { DownloadSkinThreadEntry(pack); });
        return;
    }
    // The pack is in the Game folder already: listing it is the whole apply.
    ShowListed(downloads::WritePackList(name), picked->record);
    EnableApplyButton();
}

void DownloadSkinThreadEntry(const SkinPack& pack) {
    DownloadSkin(pack);
}

void DownloadSkin(const SkinPack& pack) {
    state::SkinDownloadHero = pack.heroRecord;
    // Started before the download: a small pack may be complete, and its completion may have stopped
    // the timer, before StartDownload has returned.
    SetProgressTimer(1000);
    if (!downloads::StartDownload(pack.url, GameFolder(), pack.name)) {
        SetProgressTimer(0);
        ShowStatus(downloads::DownloadBusyText);
        EnableApplyButton();
    }
}

void RegisterSkinRoutines() {
    platform::RegisterRoutine("OnApplySkinClicked", [](const platform::EventArgs&) { OnApplySkinClicked(); });
    platform::RegisterRoutine("ClearAllSkins", [](const platform::EventArgs&) { ClearAllSkins(); });
}

} // namespace install
