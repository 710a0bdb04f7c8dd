/*
 * Builds the kit's invisible controls, hiding each as soon as it is made.
 */
#include "platform/kit_invisible.h"

namespace platform::kit {

KitInvisible::KitInvisible(KitWindow* window, ControlTemplate spec, QWidget* parent)
    : KitWidget(window, std::move(spec), parent) {
    hide();
}

} // namespace platform::kit
