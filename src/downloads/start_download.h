#pragma once

// Every download of the program goes through the one task record and the one downloader, so one
// download runs at a time.

#include "platform/text/text.h"

namespace downloads {

// Status texts a caller shows when StartDownload refuses, and the completion when a file did not
// arrive whole.
extern const platform::Text DownloadBusyText;
extern const platform::Text DownloadFailedText;

// The cloud disk reports the file name and it becomes a path: refuse what could leave the folder or
// name no file (empty, ".", "..", separators, a drive letter or stream, control characters), also
// where a byte of 0x80 or above lacks its trail byte or the pair is no GBK character.
bool IsSafeDownloadName(const platform::Text& name);
// True for an http or https address: a resolver failure text never reaches the downloader.
bool IsDownloadUrl(const platform::Text& url);

// A share link resolved for a download: the direct address and the file name the cloud disk reports.
struct ResolvedDownload {
    platform::Text url;
    platform::Text name;
};
// Resolves `shareLink`. The reported name becomes CurrentDownloadName, by which the next download is
// told apart; `url` is a download address (IsDownloadUrl) only when the resolution succeeded.
ResolvedDownload ResolveDownload(const platform::Text& shareLink);

// What a start does with a file that already stands under the download's name. The download replaces
// it once it is whole either way; Remove takes it away before the download starts.
enum class EarlierFile { Keep, Remove };

// Fills the one task record for url, directory + "\" + name and hands it to the downloader, which
// writes under a temporary name and moves the file into place when it is whole. False, with nothing
// started, when another download still runs, the name is not safe or the address is no download. An
// earlier file to remove goes in the same step as the start, once the downloader is known to be free:
// a refused start leaves it in place.
bool StartDownload(const platform::Text& url, const platform::Text& directory, const platform::Text& name,
                   EarlierFile earlier = EarlierFile::Keep);

// True while another download runs, or once the downloader is gone at exit: a start would be refused.
bool DownloaderBusy();

// The task's event routine: passes every event on to OnDownloadEvent.
int DownloadEventCallback(int event, int task, int value1, int value2, int taskAgain);

// The download that StartDownload last handed over. Its completion goes by this name, not by
// CurrentDownloadName, which a resolution made while it runs may already have replaced.
struct StartedDownload {
    platform::Text name;
    long long totalSize = -1; // from its total-size event; -1 until that came
};
StartedDownload LastStartedDownload();
void NoteStartedDownloadSize(long long totalSize);

} // namespace downloads
