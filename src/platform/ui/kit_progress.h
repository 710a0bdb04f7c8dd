#pragma once

// ProgressbarEx: a position from 0 to 100 (property 8); values outside are held at the ends.

#include "platform/ui/kit_widget.h"

namespace platform::kit {

class KitProgress : public KitWidget<> {
  public:
    using KitWidget::KitWidget;

    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_position = 0;
};

} // namespace platform::kit
