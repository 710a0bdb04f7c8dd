/*
 * Draws a clickable button from its template: either the template's picture stretched over the
 * whole control, or a rounded rectangle in the look's colours, with the caption centred on top.
 * The mouse handlers set the hover and press flags and repaint. paintEvent reads those flags to
 * pick overlays and shading. A left press followed by a left release inside the control raises
 * event 0.
 */
#include "platform/ui/kit_button.h"

#include "platform/ui/kit_look.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::kit {

KitButton::KitButton(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent), m_caption(Definition().text),
      m_picture(ResourceBytes(Definition().picture)) {
    setCursor(Qt::PointingHandCursor);
}

// Only the caption is handled here; left, top and disabled go to the base class.
bool KitButton::Read(int property, PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Read(property, value);
    value = m_caption;
    return true;
}

bool KitButton::Write(int property, const PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Write(property, value);
    // A number written to the caption is converted to text, so writing 42 shows "42".
    m_caption = AsText(value);
    update();
    return true;
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Look& look = Definition().look;
    // The half-pixel inset puts a 1-pixel antialiased border on pixel centres, so it is neither
    // blurred across two pixels nor clipped at the edge.
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QImage& picture = m_picture.Image();

    if (!picture.isNull()) {
        painter.drawImage(rect(), picture);
    } else {
        // Hover uses the look's hover colour, or else the fill lightened to 135%. Pressing then
        // darkens whichever fill was chosen, the hover colour included.
        QColor fill = look.background.value_or(QColor(0x2B, 0x2F, 0x4A));
        if (m_hovered && isEnabled())
            fill = look.hover.value_or(fill.lighter(135));
        if (m_pressed)
            fill = fill.darker(125);
        painter.setPen(look.border ? QPen(*look.border, 1) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, look.radius, look.radius);
    }
    // Picture buttons light up under the mouse and sink when pressed.
    if (!picture.isNull() && isEnabled() && (m_hovered || m_pressed)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_pressed ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 45));
        painter.drawRoundedRect(box, look.radius, look.radius);
    }
    if (!m_caption.empty()) {
        QColor colour = look.text.value_or(QColor(0xF2, 0xEE, 0xFA));
        if (!isEnabled())
            colour.setAlphaF(0.45f);
        painter.setPen(colour);
        painter.setFont(KitFont(look.fontSize, look.bold));
        // A pressed caption moves down one pixel, so the button seems to sink.
        painter.drawText(rect().translated(0, m_pressed ? 1 : 0), Qt::AlignCenter, ToQt(m_caption));
    }
    // The disabled veil is drawn last, so it dims the picture, the overlay and the caption alike.
    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 30, 110));
        painter.drawRoundedRect(box, look.radius, look.radius);
    }
}

void KitButton::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void KitButton::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

void KitButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
}

void KitButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no left press before it is ignored, so no click is raised.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // Releasing outside the control cancels the click: the pressed state is cleared but no event
    // is raised.
    if (rect().contains(event->position().toPoint()))
        Raise(0);
}

} // namespace platform::kit
