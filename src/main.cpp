#include "app/start_routine.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
    platform::RuntimeStartUp(argc, argv);
    platform::EndProgram(app::StartRoutine());
}
