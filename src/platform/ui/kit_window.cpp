#include "platform/ui/kit_window.h"

#include "platform/ui/kit_control.h"
#include "platform/ui/kit_look.h"
#include "platform/ui/kit_units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace platform::kit {

KitWindow::KitWindow(WindowTemplate definition) : m_definition(std::move(definition)) {
    setWindowTitle(ToQt(m_definition.title));
    if (m_definition.frameless)
        setWindowFlag(Qt::FramelessWindowHint);
    setGeometry(m_definition.place.left, m_definition.place.top, m_definition.place.width, m_definition.place.height);
    setFixedSize(m_definition.place.width, m_definition.place.height);
    // A window whose look gives an opaque background paints every pixel itself: Qt need not fill
    // it with the palette's colour first, a pass over the whole window before its first paint.
    if (m_definition.look.background && m_definition.look.background->alpha() == 255)
        setAttribute(Qt::WA_OpaquePaintEvent);
    AddWindow(this);
}

KitWindow::~KitWindow() {
    if (m_dragging)
        qApp->removeEventFilter(this);
    RemoveWindow(this);
}

void KitWindow::AddControl(KitControl* control) {
    m_controls[control->Definition().name] = control;
}

KitControl* KitWindow::Control(const Text& name) const {
    auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

int KitWindow::State() const {
    if (isMinimized())
        return 2;
    return isMaximized() ? 1 : 0;
}

void KitWindow::SetState(int state) {
    if (state == 2)
        showMinimized();
    else if (state == 1)
        showMaximized();
    else
        showNormal();
}

void KitWindow::MoveKitFocus(KitControl* control) {
    if (control->Handle() == m_focused)
        return;
    KitControl* losing = ControlByHandle(m_focused);
    m_focused = control->Handle();
    QWidget* widget = control->Widget();
    if ((widget->focusProxy() || widget->focusPolicy() != Qt::NoFocus) && !widget->hasFocus())
        widget->setFocus(Qt::OtherFocusReason);
    // The loser hears of it first, so that no handler finds two controls holding the focus at once.
    if (losing)
        losing->Raise(13, {0});
    control->Raise(13, {2});
}

void KitWindow::DropKitFocus(KitControl* control) {
    if (control->Handle() != m_focused)
        return;
    m_focused = 0;
    control->Raise(13, {0});
}

void KitWindow::Destroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    hide();
    if (m_modalLoop)
        m_modalLoop->quit();
    RemoveWindow(this);
    deleteLater();
}

void KitWindow::SetModalLoop(QEventLoop* loop) {
    m_modalLoop = loop;
}

void KitWindow::StartDrag() {
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // No window manager to hand the move to (offscreen, some compositors): follow the mouse ourselves.
    m_dragStart = QCursor::pos() - pos();
    if (!m_dragging)
        qApp->installEventFilter(this);
    m_dragging = true;
}

bool KitWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_dragging && event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        move(mouse->globalPosition().toPoint() - m_dragStart);
    } else if (m_dragging && event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
        qApp->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void KitWindow::closeEvent(QCloseEvent* event) {
    // Closed from outside (the window manager): the same as destroying the unit.
    event->accept();
    Destroy();
}

void KitWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_definition.look.background)
        painter.fillRect(rect(), *m_definition.look.background);
    if (m_definition.look.border) {
        painter.setPen(*m_definition.look.border);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace platform::kit
