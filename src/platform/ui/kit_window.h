#pragma once

// A window of the program, built from its template: a top-level widget that owns its controls by
// name, carries the kit's keyboard focus and can be dragged by its background.

#include "platform/ui/kit_template.h"

#include <QPointer>
#include <QWidget>
#include <map>

class QEventLoop;

namespace platform::kit {

class KitControl;

class KitWindow : public QWidget {
  public:
    explicit KitWindow(WindowTemplate definition);
    ~KitWindow() override;

    const Text& Name() const { return m_definition.name; }
    const WindowTemplate& Definition() const { return m_definition; }

    void AddControl(KitControl* control);
    KitControl* Control(const Text& name) const;

    // Property 18: 0 normal, 1 maximised, 2 minimised.
    int State() const;
    void SetState(int state);

    // Gives `control` the kit's keyboard focus: the control that loses it gets focus event 13 with
    // 0, the one that gains it with 2; nothing when it has the focus already.
    void MoveKitFocus(KitControl* control);
    // The control loses the kit's keyboard focus (its event 13 with 0) when it has it.
    void DropKitFocus(KitControl* control);

    // Gone for the program at once: hidden, no longer found by name, deleted by the event loop (a
    // handler of one of its controls may still be running).
    void Destroy();
    // A modal opening waits in this loop until the window is gone.
    void SetModalLoop(QEventLoop* loop);

    // The window follows the mouse while its left button is held, as a title bar drag does.
    void StartDrag();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WindowTemplate m_definition;
    std::map<Text, KitControl*> m_controls;
    int m_focused = 0;
    bool m_destroyed = false;
    QPointer<QEventLoop> m_modalLoop;
    bool m_dragging = false;
    QPoint m_dragStart; // the mouse's global position less the window's position
};

} // namespace platform::kit
