#pragma once

// The downloader: one task at a time, fetched over several connections by byte ranges on threads of
// its own, written to disk under a temporary name as it arrives and moved into place when complete.
// A task first removes the part files that killed downloads left in its folder.

#include "platform/text/text.h"

namespace platform {

// The task's event routine: (event, task, value1, value2, task again), called on the downloader's
// thread; `task` numbers the object's tasks from 1. Event 3: value1 is the total size in bytes, once
// per task, as soon as the server has told it (never when the server does not tell it, nor for a file
// larger than the free space of its folder, which fails the task before a byte is written). Event 4, at
// the end of every task: value1 is the bytes received, value2 is 1 when the whole file arrived and
// stands under LocalPath, 0 when it did not (nothing then stands under LocalPath that this task
// wrote). A task stopped by DownloadDestroy reports no event 4. Sizes and counts travel in 32 bits:
// beyond 2^31 - 1 bytes they read 2^31 - 1, so a percentage computed from them stays within 0 to 100.
using DownloadEventRoutine = int (*)(int event, int task, int value1, int value2, int taskAgain);
using DownloadMessageRoutine = void (*)(const Text& message);

inline constexpr int DownloadEventTotalSize = 3;
inline constexpr int DownloadEventFinished = 4;

// The task record; the program fills in the defaults it wants (all zero here).
struct TaskParam {
    int Options = 0; // 4096: download Url into LocalPath
    Text Url;
    Text LocalPath;
    Text FtpUser;
    Text FtpPassword;
    int Connections = 0;
    int SpeedLimit = 0;     // bytes per second shared by the connections; 0 = none
    int ConnectTimeout = 0; // ms
    int SendTimeout = 0;    // ms
    int ReceiveTimeout = 0; // ms a connection may stay below 1 KiB/s (silent, say) before it is given up
    int StopWait = 0;       // ms that stopping waits for the connections
    int ReceiveSize = 0;    // kept with the task; the downloader reads the socket in blocks of its own
    int SendSize = 0;
    DownloadMessageRoutine MessageRoutine = nullptr;
    DownloadEventRoutine EventRoutine = nullptr;
    Text FtpRemoteName;
    int FtpTransferMode = 0;
    Text ModeExtensions;
    Text Proxy;
    Text Referer; // empty: the URL up to its last "/"
};

class Download;

Download* DownloadCreate();
// False while the object still holds a task, when the URL is not an http or https address, or when
// the task is no download (Options without 4096) or has no LocalPath. The record is copied.
bool DownloadAddTask(Download* download, const TaskParam& task);
// Bytes received since the previous call (which resets the count); 0 when idle.
int DownloadGetSpeed(Download* download);
// Bytes of the running task received so far; 0 when idle.
int DownloadGetDoneLength(Download* download);
// True while the object holds a task (until its finished event has returned).
bool DownloadIsBusy(Download* download);
// Stops a running task, waiting at most its StopWait, and frees the object. A task thread that does
// not end in that time (its event routine is still running) is left to end by itself; it removes its
// part file and reports nothing more.
void DownloadDestroy(Download* download);

} // namespace platform
