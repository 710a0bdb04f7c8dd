#pragma once

// PictureEx: the picture of image file bytes (property 12; empty bytes or bytes that are no picture
// show none), scaled to fill the box. Events: 3 left button down, 4 left button up (x, y).

#include "platform/ui/decoded_picture.h"
#include "platform/ui/kit_widget.h"

namespace platform::kit {

class KitPicture : public KitWidget<> {
  public:
    KitPicture(KitWindow* window, ControlTemplate definition, QWidget* parent);

    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void SetPicture(Bytes bytes);

    Bytes m_bytes;
    DecodedPicture m_picture;
};

} // namespace platform::kit
