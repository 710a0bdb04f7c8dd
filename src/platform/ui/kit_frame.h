#pragma once

// ShapeframeEx and MinutesboxEx: panels that hold other controls, painted as the template's look
// says; a group box shows its caption at the top.

#include "platform/ui/kit_widget.h"

namespace platform::kit {

class KitFrame : public KitWidget<> {
  public:
    using KitWidget::KitWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::kit
