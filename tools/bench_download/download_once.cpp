// download_once URL PATH CONNECTIONS
//
// Downloads URL into PATH with the program's downloader over CONNECTIONS connections, the task filled
// as the program fills it for every download, prints the peak resident memory of its process in MiB
// and exits: 0 when the whole file arrived, 1 when it did not, 2 on wrong arguments. bench_download
// times it as a whole process, as it times the curl program.

#include "peak_memory.h"
#include "platform/net/downloader.h"
#include "platform/storage/files.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

struct Finish {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool complete = false;
} g_finish;

int OnEvent(int event, int, int, int value2, int) {
    if (event == platform::DownloadEventFinished) {
        std::lock_guard lock(g_finish.mutex);
        g_finish.finished = true;
        g_finish.complete = value2 == 1;
        g_finish.done.notify_all();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    platform::TaskParam task;
    task.Options = 4096;
    task.Url = argv[1];
    task.LocalPath = platform::PathText(argv[2]);
    task.Connections = std::atoi(argv[3]);
    task.ConnectTimeout = 5000;
    task.SendTimeout = 5000;
    task.ReceiveTimeout = 10000;
    task.StopWait = 1000;
    task.ReceiveSize = 10240;
    task.EventRoutine = OnEvent;

    platform::Download* download = platform::DownloadCreate();
    if (!platform::DownloadAddTask(download, task)) {
        platform::DownloadDestroy(download);
        return 1;
    }
    bool complete = false;
    {
        std::unique_lock lock(g_finish.mutex);
        g_finish.done.wait(lock, [] { return g_finish.finished; });
        complete = g_finish.complete;
    }
    // The object holds the task until its finished event has returned.
    while (platform::DownloadIsBusy(download))
        std::this_thread::yield();
    platform::DownloadDestroy(download);
    std::printf("%.1f\n", bench::PeakResidentMiB());
    return complete ? 0 : 1;
}
