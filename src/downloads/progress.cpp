#include "downloads/progress.h"

#include "platform/net/downloader.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"

namespace downloads {

using platform::Text;

namespace {

double DonePercent() {
    return ProgressPercent(platform::DownloadGetDoneLength(state::Downloader),
                           state::DownloadTotalSize.load());
}

// Speed first, then the bytes done read anew: the percentage in the caption is the newest one, even
// where the bar was set from a read a moment before.
void ShowCaption(const Text& label) {
    const double speed = ProgressSpeed(platform::DownloadGetSpeed(state::Downloader));
    const double percent = DonePercent();
    platform::WriteProperty(state::MainWindow, label, platform::PropValue, ProgressCaption(speed, percent));
}

void ShowBarAndCaption(const Text& bar, const Text& label) {
    platform::WriteProperty(state::MainWindow, bar, platform::PropValue, static_cast<int>(DonePercent()));
    ShowCaption(label);
}

} // namespace

// Before the first total-size event of the run there is no total to divide by: show 0.
double ProgressPercent(double doneBytes, double totalBytes) {
    if (totalBytes <= 0)
        return 0;
    return platform::RoundNumber(doneBytes / totalBytes * 100);
}

double ProgressSpeed(double bytesSinceLastTick) {
    return platform::RoundNumber(bytesSinceLastTick / 1024);
}

Text ProgressCaption(double speed, double percent) {
    return "速度：" + platform::ToText(speed) + " Kb/s 已下载：" + platform::ToText(percent) + " %";
}

void ShowSkinProgress() {
    ShowBarAndCaption("进度条EX1", "标签EX2");
}

void ShowDatabaseProgress() {
    ShowCaption("标签EX5");
}

void ShowUiPackProgress() {
    ShowBarAndCaption("进度条EX2", "标签EX6");
}

void RegisterDownloadRoutines() {
    platform::RegisterRoutine("ShowSkinProgress", [](const platform::EventArgs&) { ShowSkinProgress(); });
    platform::RegisterRoutine("ShowDatabaseProgress",
                              [](const platform::EventArgs&) { ShowDatabaseProgress(); });
    platform::RegisterRoutine("ShowUiPackProgress", [](const platform::EventArgs&) { ShowUiPackProgress(); });
}

} // namespace downloads
