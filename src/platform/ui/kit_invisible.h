#pragma once

// Controls that show nothing: the kit's window control, the ZIP control, timers. They stay hidden
// whatever page is current.

#include "platform/ui/kit_widget.h"

namespace platform::kit {

class KitInvisible : public KitWidget<> {
  public:
    KitInvisible(KitWindow* window, ControlTemplate definition, QWidget* parent);

    bool Invisible() const override { return true; }
};

} // namespace platform::kit
