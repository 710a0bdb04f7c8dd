#pragma once

// EditboxEx: a text (property 8) in a colour (property 20), on one line or several. Events: 12 key
// down (the Windows key code), 13 the kit's focus (2 gained, 0 lost).

#include "platform/ui/kit_widget.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform::kit {

class KitEdit : public KitWidget<> {
  public:
    KitEdit(KitWindow* window, ControlTemplate definition, QWidget* parent);

    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* Editor() const;
    void ApplyColour();
    void SetText(const Text& text);

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    QColor m_colour;
};

// The Windows virtual-key code of a Qt key; 0 for keys without one.
int WindowsKeyCode(int qtKey);

} // namespace platform::kit
