/*
 * Paints a panel from its template's look: a rounded background and border, an optional accent
 * strip along the top, and the template text as a caption at the top left. Only painting is
 * overridden; the controls the panel holds are its Qt children and paint themselves.
 */
#include "platform/ui/kit_frame.h"

#include "platform/ui/kit_look.h"

#include <QPainter>

namespace platform::kit {

void KitFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look& look = Definition().look;
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(look.border ? QPen(*look.border, 1) : QPen(Qt::NoPen));
    // With no background in the look, the panel stays transparent and its parent shows through.
    painter.setBrush(look.background ? QBrush(*look.background) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box, look.radius, look.radius);
    if (look.accent) {
        // A thin accent along the top edge marks a panel's header.
        painter.setPen(Qt::NoPen);
        painter.setBrush(*look.accent);
        // The strip is inset by the corner radius on each side, so it does not run past the
        // rounded corners.
        painter.drawRoundedRect(QRectF(look.radius, 0, width() - 2 * look.radius, 2), 1, 1);
    }
    if (!Definition().text.empty()) {
        painter.setPen(look.text.value_or(QColor(0xE8, 0xE6, 0xF0)));
        painter.setFont(KitFont(look.fontSize, look.bold));
        // The caption box is the font size plus 8 pixels high; for example, size 12 gives a
        // 20-pixel box starting at y 4.
        painter.drawText(QRect(10, 4, width() - 20, look.fontSize + 8), Qt::AlignLeft | Qt::AlignVCenter,
                         ToQt(Definition().text));
    }
}

} // namespace platform::kit
