// first_paint_main_window PROGRAM_DIRECTORY
//
// The program as it starts, its directory named instead of taken from the executable's folder, with
// the first paint of its main window reported for bench_first_paint.

#include "first_paint_report.h"
#include "platform/ui/runtime.h"
#include "shell/start_routine.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    platform::RuntimeStartUp(argc, argv, argv[1]);
    bench::ReportFirstPaint();
    platform::EndProgram(shell::StartRoutine());
}
