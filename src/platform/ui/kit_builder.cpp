/*
 * Turns a window template into live widgets. A fixed table maps each kit type name to a factory
 * for the matching control class, and several names share one class: both button names build
 * KitButton, and both panel names build KitFrame. BuildWindow first checks every control's type
 * against that table. It then creates the window and its controls in template order, placing each
 * control inside its container's widget. A control whose container is a tab control is also
 * registered on its page.
 */
#include "platform/ui/kit_builder.h"

#include "platform/ui/kit_button.h"
#include "platform/ui/kit_edit.h"
#include "platform/ui/kit_frame.h"
#include "platform/ui/kit_html.h"
#include "platform/ui/kit_iconbox.h"
#include "platform/ui/kit_invisible.h"
#include "platform/ui/kit_label.h"
#include "platform/ui/kit_picture.h"
#include "platform/ui/kit_progress.h"
#include "platform/ui/kit_tabs.h"
#include "platform/ui/kit_timer.h"
#include "platform/ui/kit_window.h"

#include <functional>
#include <map>

namespace platform::kit {
namespace {

using Maker = std::function<KitControl*(KitWindow*, const ControlTemplate&, QWidget*)>;

// Each call yields a lambda that creates a new Control with new; BuildWindow hands the result to
// the window with AddControl.
template <typename Control> Maker Make() {
    return [](KitWindow* window, const ControlTemplate& definition, QWidget* parent) {
        return new Control(window, definition, parent);
    };
}

// A function-local static, so the map is built on first use and every later call returns the same
// map.
const std::map<QString, Maker>& Makers() {
    static const std::map<QString, Maker> makers = {
        {"WindowEx", Make<KitInvisible>()},
        {"ZipControl", Make<KitInvisible>()},
        {"LabelEx", Make<KitLabel>()},
        {"ButtonEx", Make<KitButton>()},
        {"SuperbuttonEx", Make<KitButton>()},
        {"PictureEx", Make<KitPicture>()},
        {"ShapeframeEx", Make<KitFrame>()},
        {"MinutesboxEx", Make<KitFrame>()},
        {"ProgressbarEx", Make<KitProgress>()},
        {"EditboxEx", Make<KitEdit>()},
        {"SelectthefolderEx", Make<KitTabs>()},
        {"IconboxEx", Make<KitIconbox>()},
        {"Timer", Make<KitTimer>()},
        {"HtmlViewer", Make<KitHtml>()},
    };
    return makers;
}

} // namespace

KitWindow* BuildWindow(const WindowTemplate& definition) {
    // Every type is checked before anything is created, so an unknown type returns null without
    // leaving a half-built window behind.
    for (const ControlTemplate& control : definition.controls)
        if (!Makers().count(control.type))
            return nullptr;

    auto* window = new KitWindow(definition);
    for (const ControlTemplate& controlTemplate : definition.controls) {
        KitControl* container =
            controlTemplate.container.empty() ? nullptr : window->Control(controlTemplate.container);
        // An empty container name, or a lookup that gives null, puts the control directly on the
        // window.
        QWidget* parent = container ? container->Widget() : window;
        // at() cannot throw here, because the loop above has already checked every type.
        KitControl* control = Makers().at(controlTemplate.type)(window, controlTemplate, parent);
        const Place& place = controlTemplate.place;
        // The geometry is in the parent's coordinates, so a control inside a panel is placed
        // relative to that panel.
        control->Widget()->setGeometry(place.left, place.top, place.width, place.height);
        window->AddControl(control);
        // dynamic_cast of a null container gives null, so only controls inside a tab control get a
        // page.
        if (auto* tabs = dynamic_cast<KitTabs*>(container))
            tabs->AddMember(control, controlTemplate.page);
    }
    return window;
}

} // namespace platform::kit
