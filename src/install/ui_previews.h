#pragma once

// The preview picture of the interface page: 图片框EX5 shows the picture of the sub-page of
// 选择夹EX1 that is current, fetched from the setting UiPreviewUrl1 to UiPreviewUrl7.

namespace install {

// Event 10 of 选择夹EX1, and the opening of the interface page: starts LoadUiPreviewThreadEntry.
void OnUiPageChanged();
// The thread routine: runs LoadUiPreview.
void LoadUiPreviewThreadEntry();
// Fetches the current sub-page's picture and shows it, the empty bytes of a failed fetch included,
// unless the user has moved to another sub-page meanwhile.
void LoadUiPreview();

} // namespace install
