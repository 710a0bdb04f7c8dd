#include "downloads/start_download.h"

#include "downloads/download_completion.h"
#include "platform/net/downloader.h"
#include "state/program_state.h"

#include <mutex>

namespace downloads {

using platform::Text;

const Text DownloadBusyText = "正在下载其他文件,请稍候!";
const Text DownloadFailedText = "下载失败,请重试!";

namespace {

// Workers may start downloads at the same time: one start at a time fills the task record and hands
// it over, under the downloader's lock. The downloader's thread reads what was started under a lock
// of its own, so that an event never waits for a start or for the exit clean-up.
std::mutex StartedMutex;
StartedDownload Started;

// Steps over a double-byte character as one unit, so that its second byte is never taken for a
// separator or a control character.
bool HasUnsafeByte(const Text& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x80) {
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F || byte == '\\' || byte == '/' || byte == ':')
            return true;
    }
    return false;
}

} // namespace

bool IsSafeDownloadName(const Text& name) {
    if (name.empty() || name == "." || platform::FindText(name, "..") != -1)
        return false;
    return !HasUnsafeByte(name);
}

bool IsDownloadUrl(const Text& url) {
    const Text trimmed = platform::TrimSpaces(url);
    return platform::FindText(trimmed, "http://", 1, true) == 1 ||
           platform::FindText(trimmed, "https://", 1, true) == 1;
}

bool StartDownload(const Text& url, const Text& directory, const Text& name) {
    if (!IsSafeDownloadName(name))
        return false;
    std::lock_guard lock(state::DownloaderLock());
    // The downloader would refuse the task anyway; refusing here keeps the running download's name.
    if (state::Downloader == nullptr || platform::DownloadIsBusy(state::Downloader))
        return false;
    platform::TaskParam& task = state::DownloadTask;
    task.Options = 4096;
    task.Url = platform::TrimSpaces(url);
    task.StopWait = 1000;
    task.Connections = 5;
    task.LocalPath = directory + "\\" + name;
    task.ConnectTimeout = 5000;
    task.SendTimeout = 5000;
    task.ReceiveTimeout = 10000;
    task.ReceiveSize = 10240;
    task.EventRoutine = DownloadEventCallback;
    {
        std::lock_guard startedLock(StartedMutex);
        Started = StartedDownload{name, -1};
    }
    return platform::DownloadAddTask(state::Downloader, task);
}

bool DownloaderBusy() {
    std::lock_guard lock(state::DownloaderLock());
    return state::Downloader == nullptr || platform::DownloadIsBusy(state::Downloader);
}

int DownloadEventCallback(int event, int task, int value1, int value2, int taskAgain) {
    return OnDownloadEvent(event, task, value1, value2, taskAgain);
}

StartedDownload LastStartedDownload() {
    std::lock_guard lock(StartedMutex);
    return Started;
}

void NoteStartedDownloadSize(long long totalSize) {
    std::lock_guard lock(StartedMutex);
    Started.totalSize = totalSize;
}

} // namespace downloads
