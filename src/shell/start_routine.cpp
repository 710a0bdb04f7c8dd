#include "shell/start_routine.h"

#include "platform/ui/runtime.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "state/program_state.h"

namespace shell {

int StartRoutine() {
    InitGlobals();
    platform::SetExitRoutine(ReleaseGlobals);
    ModuleInit1();
    ModuleInit2();
    ModuleInit3();
    // The main window's created event already needs its routine.
    RegisterRoutines();
    platform::LoadStartWindow(state::MainWindow);
    platform::RunMessageLoop();
    return 0;
}

} // namespace shell
