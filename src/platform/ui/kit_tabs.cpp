/*
 * Holds pages of other controls and a row of clickable page headers. AddMember records each
 * control with its page, and ShowPage reapplies visibility to every recorded member. A header
 * click shows the page and then raises the page event, while property writes change the page
 * without raising anything. Clicks on the body, outside every header, go to the sibling widget
 * underneath, and the header under the mouse is tracked so it can be lit.
 */
#include "platform/ui/kit_tabs.h"

#include "platform/ui/kit_look.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace platform::kit {
namespace {

// The body of a tab control is see-through: a click on it belongs to what shows through, such as the
// window's background picture, which drags the window.
void ForwardToWidgetBelow(QWidget* self, QMouseEvent* event) {
    // Without a parent there are no siblings to pass the click to, so it is dropped.
    QWidget* parent = self->parentWidget();
    if (!parent)
        return;
    QPoint inParent = self->mapToParent(event->position().toPoint());
    const QObjectList& siblings = parent->children();
    // Walks the children from last to first, from the top of the stack downward, and hands the
    // event only to the first sibling that qualifies.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (*it == self)
            continue;
        auto* below = qobject_cast<QWidget*>(*it);
        // Only what lies under us: siblings stack in the order of the children list.
        if (!below || siblings.indexOf(below) > siblings.indexOf(self) || !below->isVisible() ||
            !below->geometry().contains(inParent))
            continue;
        QPointF local = below->mapFromParent(inParent);
        // A new event in the target's own coordinates, keeping the original global position,
        // buttons and modifiers.
        QMouseEvent forwarded(event->type(), local, event->globalPosition(), event->button(),
                              event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(below, &forwarded);
        return;
    }
}

} // namespace

KitTabs::KitTabs(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent) {
    // Tracking delivers move events with no button held, so headers light up under a resting
    // mouse.
    setMouseTracking(true);
}

bool KitTabs::Read(int property, PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Read(property, value);
    value = m_page;
    return true;
}

bool KitTabs::Write(int property, const PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Write(property, value);
    ShowPage(AsInt(value));
    return true;
}

void KitTabs::AddMember(KitControl* control, int page) {
    m_members.push_back({control, page});
    // Visibility is set at once, so a control added after a page change still matches the current
    // page.
    control->Widget()->setVisible(!control->Invisible() && (page == 0 || page == m_page));
}

void KitTabs::ShowPage(int page) {
    // A page the control does not have is no change.
    if (page < 1 || page > PageCount())
        return;
    m_page = page;
    for (const Member& member : m_members)
        member.control->Widget()->setVisible(!member.control->Invisible() &&
                                             (member.page == 0 || member.page == page));
    update();
}

QRect KitTabs::HeaderRect(int page) const {
    const Look& look = Definition().look;
    // Headers run down from the origin when they sit on the left, and otherwise run rightward.
    // With origin (10, 0), size 80 by 24 and headers on top, page 3 sits at (170, 0), 80 by 24.
    QPoint offset = look.tabsOnLeft ? QPoint(0, (page - 1) * look.tabSize.height())
                                    : QPoint((page - 1) * look.tabSize.width(), 0);
    return QRect(look.tabOrigin + offset, look.tabSize);
}

int KitTabs::HeaderAt(const QPoint& point) const {
    // The first header that contains the point wins; 0 means the point is on the body.
    for (int page = 1; page <= PageCount(); ++page)
        if (HeaderRect(page).contains(point))
            return page;
    return 0;
}

void KitTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look& look = Definition().look;
    // The body is see-through; the background colour lies behind the row of headers only.
    if (look.background && PageCount() > 0) {
        // The strip spans from the first header to the last; with headers on top it is widened to
        // the full width of the control.
        QRect strip = HeaderRect(1).united(HeaderRect(PageCount()));
        strip = look.tabsOnLeft ? QRect(strip.left(), strip.top(), strip.width(), strip.height())
                                : QRect(0, strip.top(), width(), strip.height());
        painter.fillRect(strip, *look.background);
    }

    QColor accent = look.accent.value_or(QColor(0x9B, 0x6B, 0xD6));
    QColor text = look.text.value_or(QColor(0xC9, 0xC4, 0xDA));
    painter.setFont(KitFont(look.fontSize, look.bold));
    for (int page = 1; page <= PageCount(); ++page) {
        QRectF header = QRectF(HeaderRect(page)).adjusted(2, 2, -2, -2);
        if (page == m_page) {
            QLinearGradient fill(header.topLeft(), look.tabsOnLeft ? header.topRight() : header.bottomLeft());
            fill.setColorAt(0, QColor(accent.red(), accent.green(), accent.blue(), 150));
            fill.setColorAt(1, QColor(accent.red(), accent.green(), accent.blue(), 40));
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(header, 4, 4);
            painter.setPen(Qt::white);
        } else {
            if (page == m_hovered) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(look.hover.value_or(QColor(255, 255, 255, 22)));
                painter.drawRoundedRect(header, 4, 4);
            }
            painter.setPen(text);
        }
        // Header texts come from the template's page names: page n uses entry n - 1.
        painter.drawText(header, Qt::AlignCenter, ToQt(Definition().pages[page - 1]));
    }
}

void KitTabs::mousePressEvent(QMouseEvent* event) {
    int page = HeaderAt(event->position().toPoint());
    if (page == 0) {
        // A press with any button over the body is passed on, not only a left press.
        ForwardToWidgetBelow(this, event);
        return;
    }
    if (event->button() != Qt::LeftButton || page == m_page)
        return;
    ShowPage(page);
    // The page is shown before the event is raised, so a handler that reads property 8 sees the
    // new page.
    Raise(PageChangedEvent, {page});
}

void KitTabs::mouseReleaseEvent(QMouseEvent* event) {
    if (HeaderAt(event->position().toPoint()) == 0)
        ForwardToWidgetBelow(this, event);
}

void KitTabs::mouseMoveEvent(QMouseEvent* event) {
    HoverPart(this, m_hovered, HeaderAt(event->position().toPoint()));
}

void KitTabs::leaveEvent(QEvent*) {
    m_hovered = 0;
    update();
}

} // namespace platform::kit
