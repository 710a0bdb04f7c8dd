/*
 * Public focus entry points. Both run their work on the UI thread and find the control by name or
 * by handle. The actual move or drop of the kit focus is left to that control's window.
 */
#include "platform/ui/kit.h"
#include "platform/ui/kit_control.h"
#include "platform/ui/kit_units.h"
#include "platform/ui/kit_window.h"
#include "platform/ui/threads.h"

namespace platform {

int UnitWindowHandle(const Text& window, const Text& control) {
    // Stays 0 when the lookup finds no control.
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
