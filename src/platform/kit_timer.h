#pragma once

// Timer: invisible; its period in milliseconds is property 8 (0 stops it). Each tick raises event 0
// on the UI thread.

#include "platform/kit_control.h"

#include <QTimer>
#include <QWidget>

namespace platform::kit {

inline constexpr int TimerTickEvent = 0;

class KitTimer : public QWidget, public KitControl {
  public:
    KitTimer(KitWindow* window, ControlTemplate spec, QWidget* parent);

    QWidget* Widget() override { return this; }
    bool Invisible() const override { return true; }
    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  private:
    QTimer m_timer;
    int m_period = 0;
};

} // namespace platform::kit
