/*
 * Carries out the runtime's window and control calls by handing each one to the UI thread through
 * RunOnUiThread. The lambdas capture by reference and write any result into a local, which the
 * caller then returns. Controls are found with RequireControl and windows with RequireWindow or
 * FindWindow; a null result means the call does nothing more. Properties pass through Write and
 * Read as PropertyValue, and a control that rejects a property number raises a runtime error
 * naming window.control and that number. While a modal window's local event loop runs, the other
 * windows are disabled.
 */
#include "platform/ui/controls.h"

#include "platform/ui/kit_builder.h"
#include "platform/ui/kit_control.h"
#include "platform/ui/kit_timer.h"
#include "platform/ui/kit_units.h"
#include "platform/ui/kit_window.h"
#include "platform/ui/runtime.h"
#include "platform/ui/threads.h"

#include <QEventLoop>
#include <QPointer>

namespace platform {
namespace {

using kit::KitControl;
using kit::KitWindow;
using kit::PropertyValue;
using kit::RequireControl;
using kit::RequireWindow;

// Marked noreturn, so callers need no code after it; the message names the unit and the property
// number.
[[noreturn]] void NoSuchProperty(const Text& unit, int property) {
    RaiseRuntimeError("“" + unit + "”没有属性 " + ToText(static_cast<long long>(property)));
}

// Both WriteProperty overloads end here. The control's Write returns false for a property it
// lacks, and that is raised as an error.
void Write(const Text& window, const Text& control, int property, const PropertyValue& value) {
    RunOnUiThread([&] {
        KitControl* target = RequireControl(window, control);
        if (target && !target->Write(property, value))
            NoSuchProperty(window + "." + control, property);
    });
}

PropertyValue Read(const Text& window, const Text& control, int property) {
    // Stays 0 when no control is found, and that 0 is what ReadPropertyInt or ReadPropertyText
    // converts.
    PropertyValue value = 0;
    RunOnUiThread([&] {
        KitControl* target = RequireControl(window, control);
        if (target && !target->Read(property, value))
            NoSuchProperty(window + "." + control, property);
    });
    return value;
}

// A window's one property is its state.
KitWindow* RequireWindowState(const Text& window, int property) {
    KitWindow* target = RequireWindow(window);
    // Only PropWindowState (18) is accepted, so asking a window for property 0 raises the error. A
    // missing window passes its null result on, and the caller then skips the work.
    if (target && property != PropWindowState)
        NoSuchProperty(window, property);
    return target;
}

// Every other window is disabled while a modal one is open, and enabled again when it is gone.
void RunModal(KitWindow* window) {
    // Only windows that were enabled are recorded, and QPointer drops any destroyed during the
    // modal loop, so only surviving windows are enabled again.
    std::vector<QPointer<KitWindow>> disabled;
    for (KitWindow* other : kit::Windows())
        if (other != window && other->isEnabled()) {
            other->setEnabled(false);
            disabled.emplace_back(other);
        }
    QPointer<KitWindow> guard(window);
    QEventLoop loop;
    window->SetModalLoop(&loop);
    // The created routine may already have destroyed the window, so exec is entered only while the
    // name still finds this same window.
    if (kit::FindWindow(window->Name()) == window)
        loop.exec();
    // The window may be destroyed while the loop runs, so its loop is cleared only through the
    // guard.
    if (guard)
        guard->SetModalLoop(nullptr);
    for (const QPointer<KitWindow>& other : disabled)
        if (other)
            other->setEnabled(true);
}

bool LoadWindowHere(const Text& name, bool modal) {
    // An existing window is raised and counts as loaded; its template is not built again and its
    // created routine is not run.
    if (KitWindow* existing = kit::FindWindow(name)) {
        // Names address windows, so there is never a second one of a name.
        existing->raise();
        existing->activateWindow();
        return true;
    }
    auto definition = kit::FindWindowTemplate(name);
    if (!definition)
        return false;
    KitWindow* window = kit::BuildWindow(*definition);
    if (!window)
        return false;
    if (modal)
        window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
    // The created routine runs after the window is shown and before any modal loop starts, so it
    // runs for modal windows too.
    if (!definition->createdRoutine.empty())
        kit::CallRoutine(definition->createdRoutine, {});
    if (modal)
        RunModal(window);
    return true;
}

} // namespace

bool LoadWindow(const Text& window, bool modal) {
    bool loaded = false;
    // loaded stays false when the template is missing or the build gives no window.
    RunOnUiThread([&] { loaded = LoadWindowHere(window, modal); });
    return loaded;
}

void DestroyUnit(const Text& window) {
    RunOnUiThread([&] {
        if (KitWindow* target = RequireWindow(window))
            target->Destroy();
    });
}

// Only message 161 with first == 2 does anything: SendUnitMessage(w, 161, 2, 0) starts a drag. Any
// other message, or 161 with another first, is ignored once the window is found, and the fourth
// argument is never read.
void SendUnitMessage(const Text& window, int message, int first, int) {
    constexpr int NonClientLeftButtonDown = 161;
    constexpr int OnCaption = 2;
    RunOnUiThread([&] {
        KitWindow* target = RequireWindow(window);
        if (target && message == NonClientLeftButtonDown && first == OnCaption)
            target->StartDrag();
    });
}

void WriteProperty(const Text& window, const Text& control, int property, int value) {
    Write(window, control, property, value);
}

void WriteProperty(const Text& window, const Text& control, int property, const Text& value) {
    Write(window, control, property, value);
}

int ReadPropertyInt(const Text& window, const Text& control, int property) {
    return kit::AsInt(Read(window, control, property));
}

Text ReadPropertyText(const Text& window, const Text& control, int property) {
    return kit::AsText(Read(window, control, property));
}

void WriteWindowProperty(const Text& window, int property, int value) {
    RunOnUiThread([&] {
        if (KitWindow* target = RequireWindowState(window, property))
            target->SetState(value);
    });
}

int ReadWindowProperty(const Text& window, int property) {
    int value = 0;
    RunOnUiThread([&] {
        if (KitWindow* target = RequireWindowState(window, property))
            value = target->State();
    });
    return value;
}

bool WindowExists(const Text& window) {
    bool exists = false;
    RunOnUiThread([&] { exists = kit::FindWindow(window) != nullptr; });
    return exists;
}

void RaiseEvent(const Text& window, const Text& control, int event, const EventArgs& args) {
    RunOnUiThread([&] {
        if (KitControl* target = RequireControl(window, control))
            target->Raise(event, args);
    });
}

void TickTimer(const Text& window, const Text& timer) {
    RunOnUiThread([&] {
        KitControl* target = RequireControl(window, timer);
        if (!target)
            return;
        // A control that is found but is not a KitTimer raises a runtime error instead of
        // receiving the tick event.
        if (!dynamic_cast<kit::KitTimer*>(target))
            RaiseRuntimeError("组件“" + window + "." + timer + "”不是时钟");
        target->Raise(kit::TimerTickEvent);
    });
}

} // namespace platform
