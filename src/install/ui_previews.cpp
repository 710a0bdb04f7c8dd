#include "install/ui_previews.h"

#include "install/ui_page.h"
#include "platform/net/http_fetch.h"
#include "platform/storage/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/threads.h"
#include "state/program_state.h"

namespace install {

void OnUiPageChanged() {
    platform::StartThread(LoadUiPreviewThreadEntry);
}

void LoadUiPreviewThreadEntry() {
    LoadUiPreview();
}

void LoadUiPreview() {
    const int page = CurrentUiPage();
    if (!IsUiPage(page))
        return;
    const platform::Bytes picture = platform::HttpReadFile(
        platform::Setting("UiPreviewUrl" + platform::ToText(static_cast<long long>(page))));
    // Workers of quick page changes finish in any order: the page is looked at again in the same
    // step on the UI thread that shows the picture, so that no page change falls between the two.
    platform::RunOnUiThread([&] {
        if (CurrentUiPage() == page)
            platform::WriteProperty(state::MainWindow, "图片框EX5", platform::PropPicture, picture);
    });
}

} // namespace install
