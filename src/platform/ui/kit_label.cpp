/*
 * Draws a caption in a colour over the look's background, and turns the mouse entering, leaving
 * and left presses into kit events. The caption and colour start from the template and change
 * through property writes, each of which repaints.
 */
#include "platform/ui/kit_label.h"

#include "platform/ui/kit_look.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::kit {

KitLabel::KitLabel(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent), m_caption(Definition().text),
      m_colour(Definition().look.text.value_or(QColor(0xE8, 0xE6, 0xF0))) {
    // Only a label whose template handles event 4 shows a pointing hand.
    if (Definition().events.count(4))
        setCursor(Qt::PointingHandCursor);
}

bool KitLabel::Read(int property, PropertyValue& value) {
    if (property == PropValue) {
        value = m_caption;
        return true;
    }
    if (property == PropTextColour) {
        // The colour is read back as a 0x00BBGGRR integer, the same form Write accepts.
        value = static_cast<int>(ToBgr(m_colour));
        return true;
    }
    return KitControl::Read(property, value);
}

bool KitLabel::Write(int property, const PropertyValue& value) {
    if (property == PropValue) {
        m_caption = AsText(value);
    } else if (property == PropTextColour) {
        m_colour = FromBgr(static_cast<unsigned>(AsInt(value)));
    } else {
        return KitControl::Write(property, value);
    }
    // Only the two properties handled here repaint; other properties return the base class's
    // result without this repaint.
    update();
    return true;
}

void KitLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Look& look = Definition().look;
    PaintBackground(painter, rect(), look);
    if (m_caption.empty())
        return;
    painter.setFont(KitFont(look.fontSize, look.bold));
    QColor colour = m_colour;
    // A disabled label keeps its colour but draws it at 45% opacity.
    if (!isEnabled())
        colour.setAlphaF(0.45f);
    painter.setPen(colour);
    // Flags start from the look's alignment code; with a font size of 12, a label 28 pixels or
    // taller also wraps.
    int flags = static_cast<int>(AlignmentOf(look.align));
    // Labels tall enough for two lines wrap; the others keep to their one line.
    if (height() >= 2 * look.fontSize + 4)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect(), flags, ToQt(m_caption));
}

void KitLabel::enterEvent(QEnterEvent*) {
    Raise(2);
}

void KitLabel::leaveEvent(QEvent*) {
    Raise(3);
}

void KitLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Raise(4, {event->position().toPoint().x(), event->position().toPoint().y()});
}

} // namespace platform::kit
