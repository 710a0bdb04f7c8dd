#pragma once

// LabelEx: a caption (property 8) in a colour (property 13). Events: 2 mouse enters, 3 mouse leaves,
// 4 left button down (x, y).

#include "platform/ui/kit_widget.h"

namespace platform::kit {

class KitLabel : public KitWidget<> {
  public:
    KitLabel(KitWindow* window, ControlTemplate definition, QWidget* parent);

    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    Text m_caption;
    QColor m_colour;
};

} // namespace platform::kit
