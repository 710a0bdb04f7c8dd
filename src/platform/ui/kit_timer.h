#pragma once

// Timer: invisible; its period in milliseconds is property 8 (0 stops it). Each tick raises event 0
// on the UI thread.

#include "platform/ui/kit_invisible.h"

#include <QTimer>

namespace platform::kit {

inline constexpr int TimerTickEvent = 0;

class KitTimer : public KitInvisible {
  public:
    KitTimer(KitWindow* window, ControlTemplate definition, QWidget* parent);

    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  private:
    QTimer m_timer;
    int m_period = 0;
};

} // namespace platform::kit
