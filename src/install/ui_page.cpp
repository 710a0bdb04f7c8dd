/*
 * Reads which sub-page of 选择夹EX1 is current, and tells whether a number is one of the seven.
 */
#include "install/ui_page.h"

#include "platform/ui/controls.h"
#include "state/program_state.h"

namespace install {

int CurrentUiPage() {
    return platform::ReadPropertyInt(state::MainWindow, "选择夹EX1", platform::PropValue);
}

bool IsUiPage(int page) {
    return page >= 1 && page <= 7;
}

} // namespace install
