#include "app/notice_worker.h"

#include "app/advertisements.h"
#include "app/notice_document.h"
#include "app/program_state.h"
#include "install/start_download.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/program_directory.h"
#include "platform/record_db.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "web/share_link.h"

namespace app {

using platform::Text;

namespace {

Text DatabasePath() {
    return platform::ProgramDirectory() + "\\sj.edb";
}

void SetDatabaseTimer(int period) {
    platform::WriteProperty(MainWindow, "时钟2", platform::PropValue, period);
}

void EndForNewerVersion(const Text& updatePrompt) {
    if (platform::ShowMessageBox(updatePrompt, 4, "发现更新") == platform::MessageBoxYes)
        platform::OpenUrl(OfficialSiteUrl.Get());
    platform::EndProgram(0);
}

// Starts the download of a fresh sj.edb. False when the old database is to be opened after all:
// the link did not resolve to a download of sj.edb, or another download still runs. True when the
// update has taken over, including when the old file could not be removed.
bool UpdateDatabase(const Text& shareLink) {
    // Resolved before anything is removed, so that a failed resolution keeps the old database.
    Text name = CurrentDownloadName.Get();
    const Text url = web::ResolveShareLink(shareLink, name);
    CurrentDownloadName = name;
    if (!install::IsDownloadUrl(url) || name != "sj.edb") {
        platform::ShowMessageBox("数据库更新失败,请稍后重试!", 64, "失败");
        return false;
    }
    if (install::DownloaderBusy()) {
        platform::WriteProperty(MainWindow, "标签EX5", platform::PropValue, install::DownloadBusyText);
        return false;
    }
    const Text path = DatabasePath();
    if (platform::FileExists(path) && !platform::RemoveFile(path)) {
        platform::ShowMessageBox("更新数据库文件失败,请重试!", 64, "失败");
        return true;
    }
    SetDatabaseTimer(1000);
    if (!install::StartDownload(url, platform::ProgramDirectory(), name)) {
        SetDatabaseTimer(0);
        platform::WriteProperty(MainWindow, "标签EX5", platform::PropValue, install::DownloadBusyText);
    }
    return true;
}

} // namespace

void NoticeThreadEntry() {
    LoadRemoteNotice();
}

void LoadRemoteNotice() {
    ProgramVersion = BuiltInProgramVersion;
    const Text document = FetchNoticeDocument();
    const NoticeHead head = ReadNoticeHead(document);
    OfficialSiteUrl = head.officialSiteUrl;
    DataVersion = head.dataVersion;
    HeroCount = head.heroCount;
    const Text shareLink = DatabaseShareLink(head.shareCode, head.accessCode);

    if (head.programVersion > ProgramVersion)
        EndForNewerVersion(head.updatePrompt);

    const int localVersion =
        platform::ToInt(platform::ReadIniText(platform::ProgramDirectory() + "\\x.ini", "gg", "g"));
    bool openDatabase = true;
    if (DataVersion > localVersion && platform::ShowMessageBox("数据库文件需要更新,点击是立即更新!", 36,
                                                               "数据库更新") == platform::MessageBoxYes)
        openDatabase = !UpdateDatabase(shareLink);
    if (openDatabase && platform::DbOpen(DatabasePath(), platform::Setting("DatabasePassword")))
        DatabaseLoaded = 1;

    LoadAdvertisements(document);
}

} // namespace app
