#pragma once

#include "platform/ui/kit_template.h"

namespace platform::kit {

class KitWindow;

// Builds the window and its controls, hidden; null when the template names a kit type that does not
// exist (nothing is built then).
KitWindow* BuildWindow(const WindowTemplate& definition);

} // namespace platform::kit
