#include "app/routines.h"

#include "app/advertisements.h"
#include "app/feedback_window.h"
#include "app/game_directory.h"
#include "app/main_window.h"
#include "install/progress.h"
#include "platform/controls.h"

namespace app {

namespace {

// The shell's handlers use none of an event's arguments.
void Bind(const platform::Text& name, void (*routine)()) {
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
    RegisterAdvertisementRoutines();
    install::RegisterDownloadRoutines();
}

} // namespace app
