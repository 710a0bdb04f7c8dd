#pragma once

// The progress display of the running download: one timer per kind of download ticks once a second
// on the UI thread and shows the speed and the percentage done.

#include "platform/text/text.h"

namespace downloads {

// Whole percent of done against total, rounded half away from zero; 0 while no total is known.
double ProgressPercent(double doneBytes, double totalBytes);
// Kilobytes from the bytes received since the previous tick, rounded half away from zero.
double ProgressSpeed(double bytesSinceLastTick);
// "速度：" speed " Kb/s 已下载：" percent " %".
platform::Text ProgressCaption(double speed, double percent);

// The ticks of 时钟1 (skin pack), 时钟2 (hero database) and 时钟3 (interface pack).
void ShowSkinProgress();
void ShowDatabaseProgress();
void ShowUiPackProgress();

// Binds the three tick routines to the names the window template gives them.
void RegisterDownloadRoutines();

} // namespace downloads
