#include "app/start_routine.h"

#include "app/globals.h"
#include "app/program_state.h"
#include "app/routines.h"
#include "platform/runtime.h"

namespace app {

int StartRoutine() {
    InitGlobals();
    platform::SetExitRoutine(ReleaseGlobals);
    ModuleInit1();
    ModuleInit2();
    ModuleInit3();
    // The main window's created event already needs its routine.
    RegisterRoutines();
    platform::LoadStartWindow(MainWindow);
    platform::RunMessageLoop();
    return 0;
}

} // namespace app
