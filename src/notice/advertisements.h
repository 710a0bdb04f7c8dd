#pragma once

// The eight text advertisements (labels 广告位1 to 广告位8) and the four picture advertisements
// (图片广告1 to 图片广告4), filled from the notice and opened in the browser when clicked.

#include "platform/text/text.h"

namespace notice {

// The last step of the notice worker: captions, links and pictures from the notice document.
void LoadAdvertisements(const platform::Text& noticeDocument);

// The handler family, by advertisement number (1 to 8 for labels, 1 to 4 for pictures).
void OnAdLabelMouseEnter(int number);
void OnAdLabelMouseLeave(int number);
// Opens on the press of the left button.
void OnAdLabelClicked(int number);
// Opens on the release of the left button.
void OnPictureAdClicked(int number);

// Binds OnAdLabelNMouseEnter, OnAdLabelNMouseLeave, OnAdLabelNClicked and OnPictureAdNClicked.
void RegisterAdvertisementRoutines();

} // namespace notice
