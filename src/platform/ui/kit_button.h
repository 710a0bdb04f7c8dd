/*
 * Declares the button as a self-painting KitWidget. It holds the caption, the decoded template
 * picture, and the hover and press flags that the mouse handlers set and paintEvent reads.
 */
#pragma once

// ButtonEx and SuperbuttonEx: a caption (property 8) or the template's picture. Event 0: clicked.

#include "platform/ui/decoded_picture.h"
#include "platform/ui/kit_widget.h"

namespace platform::kit {

class KitButton : public KitWidget<> {
  public:
    KitButton(KitWindow* window, ControlTemplate definition, QWidget* parent);

    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Text m_caption;
    DecodedPicture m_picture;
    bool m_hovered = false;
    // Set only by a left press inside the button and cleared on release.
    bool m_pressed = false;
};

} // namespace platform::kit
