#pragma once

// The windows and controls that exist, and the program's routines by name. UI thread only, but for
// the routines, which are registered from any thread.

#include "platform/ui/controls.h"

#include <vector>

namespace platform::kit {

class KitControl;
class KitWindow;

void AddWindow(KitWindow* window);
void RemoveWindow(KitWindow* window);
KitWindow* FindWindow(const Text& name);
bool AnyWindowExists();
// The window or control of that name. A missing one is a runtime error, but while the program ends,
// when windows go away under routines that are still running: null then.
KitWindow* RequireWindow(const Text& window);
KitControl* RequireControl(const Text& window, const Text& control);
std::vector<KitWindow*> Windows();

// Handles of controls: the numbers UnitWindowHandle gives, never 0 and never reused in a run.
int AddControlHandle(KitControl* control);
void RemoveControlHandle(int handle);
KitControl* ControlByHandle(int handle);

// Runs the routine registered under `name`; an unregistered name does nothing.
void CallRoutine(const Text& name, const EventArgs& args);

} // namespace platform::kit
