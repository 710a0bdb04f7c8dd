/*
 * Builds the control through the kit base and hides it at once, so it never shows on any page.
 */
#include "platform/ui/kit_invisible.h"

namespace platform::kit {

KitInvisible::KitInvisible(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent) {
    hide();
}

} // namespace platform::kit
