/*
 * Keeps the kit's registries: routines by name behind a mutex, the open windows in creation order,
 * and control handles mapped to their controls. Windows add themselves when made and remove
 * themselves when they go; the removal of the last one ends the message loop. The Require lookups
 * turn a missing name into a runtime error, which never returns, except while the program ends,
 * when they give null.
 */
#include "platform/ui/kit_units.h"

#include "platform/ui/kit_window.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/runtime.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex g_routinesMutex;
// Made on first use, so a routine registered before any other call still finds the map built.
std::map<Text, Routine>& Routines() {
    static std::map<Text, Routine> routines;
    return routines;
}

} // namespace

void RegisterRoutine(const Text& name, Routine routine) {
    std::lock_guard lock(g_routinesMutex);
    // A second registration under the same name replaces the first.
    Routines()[name] = std::move(routine);
}

namespace kit {
namespace {

std::vector<KitWindow*>& WindowList() {
    static std::vector<KitWindow*> windows;
    return windows;
}

std::map<int, KitControl*>& Handles() {
    static std::map<int, KitControl*> handles;
    return handles;
}

// The logic keeps handles in 32-bit integers where 0 means no control and -1 a failed call; handles
// start well above both and never reach them.
int g_nextHandle = 0x10010;

} // namespace

void AddWindow(KitWindow* window) {
    WindowList().push_back(window);
}

void RemoveWindow(KitWindow* window) {
    auto& windows = WindowList();
    auto it = std::find(windows.begin(), windows.end(), window);
    // A window that is not listed is ignored. Destroy and the destructor both remove the window,
    // and only the first removal can end the loop.
    if (it == windows.end())
        return;
    windows.erase(it);
    if (windows.empty())
        LastWindowGone();
}

KitWindow* FindWindow(const Text& name) {
    // Where two windows share a name, the one made first is found.
    for (KitWindow* window : WindowList())
        if (window->Name() == name)
            return window;
    return nullptr;
}

bool AnyWindowExists() {
    return !WindowList().empty();
}

KitWindow* RequireWindow(const Text& window) {
    if (KitWindow* found = FindWindow(window))
        return found;
    if (IsEnding())
        return nullptr;
    RaiseRuntimeError("窗口“" + window + "”不存在");
}

KitControl* RequireControl(const Text& window, const Text& control) {
    KitWindow* owner = RequireWindow(window);
    if (!owner)
        return nullptr;
    if (KitControl* found = owner->Control(control))
        return found;
    RaiseRuntimeError("组件“" + window + "." + control + "”不存在");
}

// Returns a copy, so callers may destroy windows while they go through the list.
std::vector<KitWindow*> Windows() {
    return WindowList();
}

int AddControlHandle(KitControl* control) {
    // Handles run 0x10010, 0x10014, 0x10018 and so on; a removed handle is never handed out again.
    int handle = g_nextHandle;
    g_nextHandle += 4;
    Handles()[handle] = control;
    return handle;
}

void RemoveControlHandle(int handle) {
    Handles().erase(handle);
}

KitControl* ControlByHandle(int handle) {
    auto it = Handles().find(handle);
    return it == Handles().end() ? nullptr : it->second;
}

void CallRoutine(const Text& name, const EventArgs& args) {
    Routine routine;
    {
        std::lock_guard lock(g_routinesMutex);
        auto it = Routines().find(name);
        if (it == Routines().end())
            return;
        routine = it->second;
    }
    // Called outside the lock: a routine may register routines or raise further events.
    if (routine)
        routine(args);
}

} // namespace kit
} // namespace platform
