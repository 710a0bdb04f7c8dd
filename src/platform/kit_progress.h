#pragma once

// ProgressbarEx: a position from 0 to 100 (property 8); values outside are held at the ends.

#include "platform/kit_control.h"

#include <QWidget>

namespace platform::kit {

class KitProgress : public QWidget, public KitControl {
  public:
    KitProgress(KitWindow* window, ControlTemplate spec, QWidget* parent);

    QWidget* Widget() override { return this; }
    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_position = 0;
};

} // namespace platform::kit
