/*
 * Behaviour shared by every kit control. It converts between the two kinds of property value and
 * registers the control under a handle for its lifetime. It also handles the three common
 * properties and dispatches numbered events to the routines that the template binds.
 */
#include "platform/ui/kit_control.h"

#include "platform/ui/kit_units.h"
#include "platform/ui/kit_window.h"

#include <QWidget>

namespace platform::kit {

int AsInt(const PropertyValue& value) {
    if (const int* number = std::get_if<int>(&value))
        return *number;
    // Reached only when the variant holds Text, so std::get cannot throw here.
    return ToInt(std::get<Text>(value));
}

Text AsText(const PropertyValue& value) {
    if (const Text* text = std::get_if<Text>(&value))
        return *text;
    return ToText(static_cast<long long>(std::get<int>(value)));
}

KitControl::KitControl(KitWindow* window, ControlTemplate definition)
    : m_window(window), m_definition(std::move(definition)), m_handle(AddControlHandle(this)) {}

KitControl::~KitControl() {
    RemoveControlHandle(m_handle);
}

bool KitControl::Read(int property, PropertyValue& value) {
    QWidget* widget = Widget();
    switch (property) {
    case PropLeft:
        value = widget->x();
        return true;
    case PropTop:
        value = widget->y();
        return true;
    case PropDisabled:
        // The control's own state: a control inside a disabled window still reads as enabled.
        value = widget->testAttribute(Qt::WA_ForceDisabled) ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool KitControl::Write(int property, const PropertyValue& value) {
    QWidget* widget = Widget();
    switch (property) {
    case PropLeft:
        widget->move(AsInt(value), widget->y());
        return true;
    case PropTop:
        widget->move(widget->x(), AsInt(value));
        return true;
    case PropDisabled:
        // Any nonzero value disables the control and 0 enables it; for example, writing the text
        // "1" gives AsInt 1, which gives setEnabled(false).
        widget->setEnabled(AsInt(value) == 0);
        widget->update();
        return true;
    default:
        return false;
    }
}

void KitControl::Raise(int event, const EventArgs& args) {
    // An event number that the template does not bind is silently ignored.
    auto it = m_definition.events.find(event);
    if (it != m_definition.events.end())
        CallRoutine(it->second, args);
}

void KitControl::FocusedByUser() {
    // The window keeps track of the kit focus, so the move goes through the window rather than
    // being set here.
    m_window->MoveKitFocus(this);
}

} // namespace platform::kit
