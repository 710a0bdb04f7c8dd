#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_units.h"
#include "platform/kit_window.h"
#include "platform/threads.h"

namespace platform {

int UnitWindowHandle(const Text& window, const Text& control) {
    int handle = 0;
    RunOnUiThread([&] {
        if (kit::KitControl* found = kit::RequireControl(window, control))
            handle = found->Handle();
    });
    return handle;
}

void exui_zujianzhijiaodian_kuozhanjiekou(int handle, bool focus) {
    RunOnUiThread([&] {
        kit::KitControl* control = kit::ControlByHandle(handle);
        if (!control)
            return;
        if (focus)
            control->Window()->MoveKitFocus(control);
        else
            control->Window()->DropKitFocus(control);
    });
}

} // namespace platform
