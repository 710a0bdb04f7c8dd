/*
 * Builds the table that maps routine names to handlers. Each shell handler takes no arguments and
 * is registered through Bind under the name the window templates use. RegisterRoutines registers
 * the shell's names first and then makes five further registration calls for the other areas. The
 * strings here are the lookup keys, so each must match its template's name exactly.
 */
#include "shell/routines.h"

#include "catalogue/hero_page_routines.h"
#include "downloads/progress.h"
#include "install/apply_skin.h"
#include "install/ui_packs.h"
#include "notice/advertisements.h"
#include "platform/ui/controls.h"
#include "shell/feedback_window.h"
#include "shell/game_directory.h"
#include "shell/main_window.h"

namespace shell {

namespace {

// The shell's handlers use none of an event's arguments.
void Bind(const platform::Text& name, void (*routine)()) {
    // The lambda copies the function pointer, so the registered callback does not refer to Bind's
    // parameters after Bind returns.
    platform::RegisterRoutine(name, [routine](const platform::EventArgs&) { routine(); });
}

} // namespace

void RegisterShellRoutines() {
    Bind("OnMainWindowCreated", OnMainWindowCreated);
    Bind("OnBackgroundMouseDown", OnBackgroundMouseDown);
    Bind("OnLogoClicked", OnLogoClicked);
    Bind("OnMenuButtonClicked", OnMenuButtonClicked);
    Bind("OnMinimizeButtonClicked", OnMinimizeButtonClicked);
    Bind("OnExitButtonClicked", OnExitButtonClicked);
    Bind("OnMainTabChanged", OnMainTabChanged);
    Bind("OnWardListExpandTick", OnWardListExpandTick);
    Bind("OnWardListCollapseTick", OnWardListCollapseTick);
    Bind("OnWardPanelHandleClicked", OnWardPanelHandleClicked);
    Bind("ChooseGameDirectory", ChooseGameDirectory);
    Bind("LaunchGame", LaunchGame);
    Bind("SubmitFeedback", SubmitFeedback);
    Bind("OnFeedbackCloseClicked", OnFeedbackCloseClicked);
}

void RegisterRoutines() {
    RegisterShellRoutines();
    notice::RegisterAdvertisementRoutines();
    catalogue::RegisterHeroPageRoutines();
    downloads::RegisterDownloadRoutines();
    install::RegisterUiPackRoutines();
    install::RegisterSkinRoutines();
}

} // namespace shell
