#include "downloads/start_download.h"

#include "downloads/download_completion.h"
#include "platform/net/downloader.h"
#include "platform/storage/files.h"
#include "platform/text/charset.h"
#include "state/program_state.h"
#include "web/share_link.h"

#include <algorithm>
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

// Every byte of 0x80 or above leads a double-byte character, so a GBK trail byte (0x40 to 0xFE, not
// 0x7F) must follow it.
bool LeadBytesHaveTrailBytes(const Text& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (static_cast<unsigned char>(name[i]) < 0x80)
            continue;
        if (++i == name.size())
            return false;
        const auto trail = static_cast<unsigned char>(name[i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
    }
    return true;
}

bool IsUnsafeByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == '\\' || byte == '/' || byte == ':';
}

} // namespace

// The name becomes a path by way of UTF-8. A pair of bytes that GBK does not know would come apart
// there, its second byte standing alone (a backslash, say), so the name must convert and come back
// unchanged, and it is the converted name that is searched for separators and control characters.
bool IsSafeDownloadName(const Text& name) {
    if (!LeadBytesHaveTrailBytes(name))
        return false;
    const std::string path = platform::GbkToUtf8(name);
    if (platform::Utf8ToGbkText(path) != name)
        return false;
    if (path.empty() || path == "." || path.find("..") != std::string::npos)
        return false;
    return std::none_of(path.begin(), path.end(), IsUnsafeByte);
}

bool IsDownloadUrl(const Text& url) {
    const Text trimmed = platform::TrimSpaces(url);
    return platform::FindText(trimmed, "http://", 1, true) == 1 ||
           platform::FindText(trimmed, "https://", 1, true) == 1;
}

ResolvedDownload ResolveDownload(const Text& shareLink) {
    // The resolver reports a name only when it gets that far; otherwise the current name stays.
    Text name = state::CurrentDownloadName.Get();
    const Text url = web::ResolveShareLink(shareLink, name);
    state::CurrentDownloadName = name;
    return {url, name};
}

bool StartDownload(const Text& url, const Text& directory, const Text& name, EarlierFile earlier) {
    if (!IsSafeDownloadName(name) || !IsDownloadUrl(url))
        return false;
    // Every start holds this lock, so the downloader found free here takes the task below: what
    // happens in between, such as removing the earlier file, happens only for a start that goes ahead.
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
    if (earlier == EarlierFile::Remove && platform::FileExists(task.LocalPath))
        platform::RemoveFile(task.LocalPath);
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
