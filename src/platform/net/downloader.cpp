#include "platform/net/downloader.h"

#include "platform/net/curl_common.h"
#include "platform/net/download_transfer.h"
#include "platform/net/part_file.h"
#include "platform/storage/files.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// What the object and its task thread share. The thread holds it too, so a thread left running by
// DownloadDestroy (stuck in the event routine) never touches freed memory.
struct DownloadCore {
    std::mutex m_mutex;
    std::condition_variable m_threadEnded;
    bool m_busy = false;
    bool m_threadDone = true;
    int m_stopWait = 0;
    int m_lastTask = 0;
    download::TransferProgress m_progress;
};

// Sizes travel in 32 bits; beyond 2^31 - 1 bytes they stay at that value.
int To32(long long bytes) {
    return bytes > INT_MAX ? INT_MAX : bytes < 0 ? 0 : static_cast<int>(bytes);
}

Text RefererOf(const TaskParam& task) {
    if (!task.Referer.empty())
        return task.Referer;
    int slash = FindTextReverse(task.Url, "/");
    return slash > 0 ? LeftText(task.Url, slash) : task.Url;
}

download::TransferOptions OptionsOf(const TaskParam& task) {
    download::TransferOptions options;
    options.url = curl_common::UrlForCurl(task.Url);
    options.referer = curl_common::UrlForCurl(RefererOf(task));
    options.proxy = task.Proxy;
    options.connections = task.Connections;
    options.connectTimeout = std::chrono::milliseconds(std::max(0, task.ConnectTimeout));
    options.receiveTimeout = std::chrono::milliseconds(std::max(0, task.ReceiveTimeout));
    options.speedLimit = std::max(0, task.SpeedLimit);
    return options;
}

void RunTask(std::shared_ptr<DownloadCore> core, TaskParam task, int number) {
    const auto target = NativePath(task.LocalPath);
    // What a download killed with its program left beside its target goes first.
    download::RemoveAbandonedPartFiles(target.parent_path());
    bool complete = false;
    {
        download::PartFile part(target);
        if (part.IsOpen()) {
            auto result =
                download::RunTransfer(OptionsOf(task), part, core->m_progress, [&](long long total) {
                    if (task.EventRoutine)
                        task.EventRoutine(DownloadEventTotalSize, number, To32(total), 0, number);
                });
            complete = result == download::TransferResult::Complete && part.MoveIntoPlace();
        }
        // A part file that was not moved into place is removed here, before the end is reported.
    }
    // A task stopped by DownloadDestroy reports nothing more: its owner is going away.
    if (task.EventRoutine && !core->m_progress.stop)
        task.EventRoutine(DownloadEventFinished, number, To32(core->m_progress.done), complete ? 1 : 0,
                          number);

    {
        std::lock_guard lock(core->m_mutex);
        core->m_busy = false;
        core->m_threadDone = true;
        core->m_progress.done = 0;
        core->m_progress.received = 0;
    }
    core->m_threadEnded.notify_all();
}

} // namespace

class Download {
  public:
    std::shared_ptr<DownloadCore> m_core = std::make_shared<DownloadCore>();
    std::thread m_thread;
};

Download* DownloadCreate() {
    curl_common::EnsureGlobalInit();
    return new Download();
}

bool DownloadAddTask(Download* download, const TaskParam& task) {
    if (!download || !(task.Options & 4096) || !curl_common::IsHttpUrl(task.Url) || task.LocalPath.empty())
        return false;
    DownloadCore& core = *download->m_core;
    int number = 0;
    {
        std::lock_guard lock(core.m_mutex);
        if (core.m_busy)
            return false;
        core.m_busy = true;
        core.m_threadDone = false;
        core.m_stopWait = std::max(0, task.StopWait);
        number = ++core.m_lastTask;
    }
    // The previous task's thread has finished with the object; it only has to return.
    if (download->m_thread.joinable())
        download->m_thread.join();
    try {
        download->m_thread = std::thread(RunTask, download->m_core, task, number);
    } catch (const std::system_error&) {
        std::lock_guard lock(core.m_mutex);
        core.m_busy = false;
        core.m_threadDone = true;
        return false;
    }
    return true;
}

int DownloadGetSpeed(Download* download) {
    if (!download)
        return 0;
    DownloadCore& core = *download->m_core;
    std::lock_guard lock(core.m_mutex);
    long long received = core.m_progress.received.exchange(0);
    return core.m_busy ? To32(received) : 0;
}

int DownloadGetDoneLength(Download* download) {
    if (!download)
        return 0;
    DownloadCore& core = *download->m_core;
    std::lock_guard lock(core.m_mutex);
    return core.m_busy ? To32(core.m_progress.done) : 0;
}

bool DownloadIsBusy(Download* download) {
    if (!download)
        return false;
    std::lock_guard lock(download->m_core->m_mutex);
    return download->m_core->m_busy;
}

void DownloadDestroy(Download* download) {
    if (!download)
        return;
    DownloadCore& core = *download->m_core;
    core.m_progress.stop = true;
    if (download->m_thread.joinable()) {
        bool ended = false;
        // Called from the event routine itself, the thread cannot be waited for: it is this one.
        if (download->m_thread.get_id() != std::this_thread::get_id()) {
            std::unique_lock lock(core.m_mutex);
            ended = core.m_threadEnded.wait_for(lock, std::chrono::milliseconds(core.m_stopWait),
                                                [&] { return core.m_threadDone; });
        }
        // A thread still inside the event routine (waiting for a UI thread that is ending, say) is left
        // to finish on its own; it holds the shared core and removes its part file itself.
        if (ended)
            download->m_thread.join();
        else
            download->m_thread.detach();
    }
    delete download;
}

} // namespace platform
