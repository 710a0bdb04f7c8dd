/*
 * Handles the downloader's events. A total-size event records the announced size. A finished event
 * checks that the file arrived whole, then completes it according to the name of the last started
 * download. The database file is reopened and its data version saved to x.ini. An interface pack
 * is unzipped into the game's texture folder and deleted once that succeeds. Any other name is
 * treated as a skin pack, whose pack list is written. Each completion stops its progress timer and
 * resets its controls, and a file that did not arrive whole shows DownloadFailedText.
 */
#include "downloads/download_completion.h"

#include "downloads/pack_list.h"
#include "downloads/start_download.h"
#include "platform/net/downloader.h"
#include "platform/storage/files.h"
#include "platform/storage/ini.h"
#include "platform/storage/program_directory.h"
#include "platform/storage/record_db.h"
#include "platform/storage/settings.h"
#include "platform/storage/zip_extract.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "state/program_state.h"

#include <array>

namespace downloads {

using platform::Text;

namespace {

// These are the six interface packs and the restore pack. Any name listed here is unzipped into
// the texture folder instead of being treated as a skin pack.
const std::array<const char*, 7> UiPackNames = {"ui1.zip", "ui2.zip", "ui3.zip", "ui4.zip",
                                                "ui5.zip", "ui6.zip", "还原.zip"};

void SetControl(const Text& control, int property, int value) {
    platform::WriteProperty(state::MainWindow, control, property, value);
}

void SetCaption(const Text& control, const Text& caption) {
    platform::WriteProperty(state::MainWindow, control, platform::PropValue, caption);
}

// The downloader reports the whole file with value2 1; where the server announced a size, the bytes
// received must also be that size, or a short file would pass for a finished one.
bool ArrivedWhole(int receivedBytes, int wholeFlag) {
    const long long totalSize = LastStartedDownload().totalSize;
    // A totalSize below zero means no size was announced, so the flag alone decides. With 5000
    // announced, flag 1 and 5000 bytes passes, while 4096 bytes fails.
    return wholeFlag == 1 && (totalSize < 0 || receivedBytes == totalSize);
}

} // namespace

Text TextureFolder() {
    return state::GameDirectory.Get() + "\\Game\\DATA\\Menu\\Textures\\";
}

DownloadKind DownloadKindOf(const Text& name) {
    if (name == "sj.edb")
        return DownloadKind::Database;
    for (const char* uiPack : UiPackNames)
        if (name == uiPack)
            return DownloadKind::UiPack;
    return DownloadKind::SkinPack;
}

int OnDownloadEvent(int event, int /*task*/, int value1, int value2, int /*taskAgain*/) {
    if (event == platform::DownloadEventTotalSize) {
        state::DownloadTotalSize = static_cast<double>(value1);
        NoteStartedDownloadSize(value1);
    } else if (event == platform::DownloadEventFinished) {
        const Text name = LastStartedDownload().name;
        const bool arrived = ArrivedWhole(value1, value2);
        // The kind comes from the name of the last started download, not from the event's task
        // number.
        switch (DownloadKindOf(name)) {
        case DownloadKind::Database:
            CompleteDatabaseDownload(arrived);
            break;
        case DownloadKind::UiPack:
            CompleteUiPackDownload(name, arrived);
            break;
        case DownloadKind::SkinPack:
            CompleteSkinDownload(name, arrived);
            break;
        }
    }
    return 0;
}

void CompleteDatabaseDownload(bool arrived) {
    SetControl("时钟2", platform::PropValue, 0);
    if (!arrived) {
        SetCaption("标签EX5", DownloadFailedText);
        return;
    }
    SetCaption("标签EX5", "");
    if (!platform::DbOpen(platform::ProgramDirectory() + "\\sj.edb", platform::Setting("DatabasePassword"))) {
        // x.ini keeps the old version, so that the next start offers the update again instead of
        // trying this file for good.
        platform::ShowMessageBox("打开数据库失败,请重启软件！", 64, "失败");
        return;
    }
    state::DatabaseLoaded = 1;
    platform::WriteIniText(platform::ProgramDirectory() + "/x.ini", "gg", "g",
                           platform::ToText(static_cast<long long>(state::DataVersion.load())));
    platform::ShowMessageBox("数据库更新成功！", 64, "更新成功");
}

void CompleteUiPackDownload(const Text& name, bool arrived) {
    if (!arrived) {
        SetCaption("标签EX6", DownloadFailedText);
        SetControl("按钮EX4", platform::PropDisabled, 0);
    } else {
        const Text archive = TextureFolder() + name;
        // Only result 1 counts as success. On any other result the archive stays and the label and
        // button are left as they were; only the timer and progress bar below are reset.
        if (platform::ZipExtract(archive, TextureFolder()) == 1) {
            SetCaption("标签EX6", "应用ui界面成功！");
            SetControl("按钮EX4", platform::PropDisabled, 0);
            platform::RemoveFile(archive);
        }
    }
    SetControl("时钟3", platform::PropValue, 0);
    SetControl("进度条EX2", platform::PropValue, 0);
}

void CompleteSkinDownload(const Text& name, bool arrived) {
    // Taken before the button lets the next apply begin, which names a hero of its own.
    const int hero = state::SkinDownloadHero;
    SetControl("时钟1", platform::PropValue, 0);
    SetControl("按钮EX1", platform::PropDisabled, 0);
    SetControl("进度条EX1", platform::PropValue, 0);
    if (!arrived)
        SetCaption("标签EX2", DownloadFailedText);
    else if (WritePackList(name))
        SetCaption("标签EX2", "应用：" + platform::DbReadTextOf(hero, 1) + " 成功!");
    else
        SetCaption("标签EX2", "写入配置文件失败!");
}

} // namespace downloads
