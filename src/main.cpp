/*
 * Starts the UI runtime, then ends the program with the start routine's result.
 */
#include "platform/ui/runtime.h"
#include "shell/start_routine.h"

int main(int argc, char** argv) {
    platform::RuntimeStartUp(argc, argv);
    platform::EndProgram(shell::StartRoutine());
}
