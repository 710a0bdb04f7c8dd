#include "notice/notice_worker.h"

#include "downloads/start_download.h"
#include "notice/advertisements.h"
#include "notice/notice_document.h"
#include "platform/storage/files.h"
#include "platform/storage/ini.h"
#include "platform/storage/program_directory.h"
#include "platform/storage/record_db.h"
#include "platform/storage/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/runtime.h"
#include "state/program_state.h"

namespace notice {

using platform::Text;

namespace {

Text DatabasePath() {
    return platform::ProgramDirectory() + "\\sj.edb";
}

void SetDatabaseTimer(int period) {
    platform::WriteProperty(state::MainWindow, "时钟2", platform::PropValue, period);
}

void EndForNewerVersion(const Text& updatePrompt) {
    if (platform::ShowMessageBox(updatePrompt, 4, "发现更新") == platform::MessageBoxYes)
        platform::OpenUrl(state::OfficialSiteUrl.Get());
    platform::EndProgram(0);
}

// Starts the download of a fresh sj.edb. False when the old database is to be opened after all:
// the link did not resolve to a download of sj.edb, or another download still runs. True when the
// update has taken over, including when the old file could not be removed.
bool UpdateDatabase(const Text& shareLink) {
    // Resolved before anything is removed, so that a failed resolution keeps the old database.
    const auto [url, name] = downloads::ResolveDownload(shareLink);
    if (!downloads::IsDownloadUrl(url) || name != "sj.edb") {
        platform::ShowMessageBox("数据库更新失败,请稍后重试!", 64, "失败");
        return false;
    }
    if (downloads::DownloaderBusy()) {
        platform::WriteProperty(state::MainWindow, "标签EX5", platform::PropValue,
                                downloads::DownloadBusyText);
        return false;
    }
    const Text path = DatabasePath();
    if (platform::FileExists(path) && !platform::RemoveFile(path)) {
        platform::ShowMessageBox("更新数据库文件失败,请重试!", 64, "失败");
        return true;
    }
    SetDatabaseTimer(1000);
    if (!downloads::StartDownload(url, platform::ProgramDirectory(), name)) {
        SetDatabaseTimer(0);
        platform::WriteProperty(state::MainWindow, "标签EX5", platform::PropValue,
                                downloads::DownloadBusyText);
    }
    return true;
}

} // namespace

void NoticeThreadEntry() {
    LoadRemoteNotice();
}

void LoadRemoteNotice() {
    state::ProgramVersion = state::BuiltInProgramVersion;
    const Text document = FetchNoticeDocument();
    const NoticeHead head = ReadNoticeHead(document);
    state::OfficialSiteUrl = head.officialSiteUrl;
    state::DataVersion = head.dataVersion;
    state::HeroCount = head.heroCount;
    const Text shareLink = DatabaseShareLink(head.shareCode, head.accessCode);

    if (head.programVersion > state::ProgramVersion)
        EndForNewerVersion(head.updatePrompt);

    const int localVersion =
        platform::ToInt(platform::ReadIniText(platform::ProgramDirectory() + "\\x.ini", "gg", "g"));
    bool openDatabase = true;
    if (state::DataVersion > localVersion &&
        platform::ShowMessageBox("数据库文件需要更新,点击是立即更新!", 36, "数据库更新") ==
            platform::MessageBoxYes)
        openDatabase = !UpdateDatabase(shareLink);
    if (openDatabase && platform::DbOpen(DatabasePath(), platform::Setting("DatabasePassword")))
        state::DatabaseLoaded = 1;

    LoadAdvertisements(document);
}

} // namespace notice
