#pragma once

// ShapeframeEx and MinutesboxEx: panels that hold other controls, painted as the template's look
// says; a group box shows its caption at the top.

#include "platform/kit_control.h"

#include <QWidget>

namespace platform::kit {

class KitFrame : public QWidget, public KitControl {
  public:
    KitFrame(KitWindow* window, ControlTemplate spec, QWidget* parent);

    QWidget* Widget() override { return this; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Controls that show nothing: the kit's window control, the ZIP control.
class KitInvisible : public QWidget, public KitControl {
  public:
    KitInvisible(KitWindow* window, ControlTemplate spec, QWidget* parent);

    QWidget* Widget() override { return this; }
    bool Invisible() const override { return true; }
};

} // namespace platform::kit
