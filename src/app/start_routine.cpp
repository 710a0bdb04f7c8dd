#include "app/start_routine.h"

namespace app {

int StartRoutine() { return 0; }

} // namespace app
