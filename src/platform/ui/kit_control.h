#pragma once

// What every control of the kit shares: its template, its handle, its properties by number and its
// events by number. Every method runs on the UI thread.

#include "platform/ui/controls.h"
#include "platform/ui/kit_template.h"

#include <variant>

class QWidget;

namespace platform::kit {

class KitWindow;

using PropertyValue = std::variant<int, Text>;
// A text property read as a number gives the number the text starts with, and the other way round.
int AsInt(const PropertyValue& value);
Text AsText(const PropertyValue& value);

class KitControl {
  public:
    KitControl(KitWindow* window, ControlTemplate definition);
    virtual ~KitControl();
    KitControl(const KitControl&) = delete;
    KitControl& operator=(const KitControl&) = delete;

    virtual QWidget* Widget() = 0;
    // Timers and the like: never shown, whatever page is current.
    virtual bool Invisible() const { return false; }

    // False when the control has no such property. Left, top and disabled are common to all.
    virtual bool Read(int property, PropertyValue& value);
    virtual bool Write(int property, const PropertyValue& value);

    // Calls the routine that the template binds to the event; nothing when it binds none.
    void Raise(int event, const EventArgs& args = {});

    const ControlTemplate& Definition() const { return m_definition; }
    int Handle() const { return m_handle; }
    KitWindow* Window() const { return m_window; }

  protected:
    // The user moved Qt's focus into the control: the kit's focus follows.
    void FocusedByUser();

  private:
    KitWindow* m_window;
    ControlTemplate m_definition;
    int m_handle;
};

} // namespace platform::kit
