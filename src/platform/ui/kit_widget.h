#pragma once

// The usual control: a Qt widget that is the control itself, made from its template inside `parent`.

#include "platform/ui/kit_control.h"

#include <QWidget>
#include <utility>

namespace platform::kit {

template <typename Base = QWidget> class KitWidget : public Base, public KitControl {
  public:
    KitWidget(KitWindow* window, ControlTemplate definition, QWidget* parent)
        : Base(parent), KitControl(window, std::move(definition)) {}

    QWidget* Widget() override { return this; }
};

} // namespace platform::kit
