/*
 * Creates and destroys the program state's downloader while holding DownloaderLock, resetting the
 * task record on creation. WaitUntilIdle pumps UI events until downloads::DownloaderBusy reports
 * false.
 */
#include "support/program_downloader.h"

#include "downloads/start_download.h"
#include "platform/net/downloader.h"
#include "state/program_state.h"
#include "support/ui_session.h"

#include <mutex>

namespace test {

ProgramDownloader::ProgramDownloader() {
    // The total size is reset before the lock is taken; the task record and the downloader change
    // under it.
    state::DownloadTotalSize = 0.0;
    std::lock_guard lock(state::DownloaderLock());
    state::DownloadTask = platform::TaskParam{};
    state::Downloader = platform::DownloadCreate();
}

ProgramDownloader::~ProgramDownloader() {
    std::lock_guard lock(state::DownloaderLock());
    platform::DownloadDestroy(state::Downloader);
    state::Downloader = nullptr;
}

bool ProgramDownloader::WaitUntilIdle() {
    return PumpUntil([] { return !downloads::DownloaderBusy(); });
}

} // namespace test
