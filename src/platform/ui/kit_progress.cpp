/*
 * Draws a position from 0 to 100 as a rounded track, a gradient fill in proportion to the position
 * and a centred percentage text. Writes clamp the position and repaint.
 */
#include "platform/ui/kit_progress.h"

#include "platform/ui/kit_look.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace platform::kit {

bool KitProgress::Read(int property, PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Read(property, value);
    value = m_position;
    return true;
}

bool KitProgress::Write(int property, const PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Write(property, value);
    // For example, 150 is stored as 100 and -5 as 0.
    m_position = std::clamp(AsInt(value), 0, 100);
    update();
    return true;
}

void KitProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look& look = Definition().look;
    // The half-pixel inset puts the one-pixel outline on pixel centres, so its edges stay sharp.
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius is capped at half the height, so the ends are at most semicircles.
    qreal radius = std::min<qreal>(look.radius, box.height() / 2);

    painter.setPen(QPen(look.border.value_or(QColor(0x3A, 0x3F, 0x5E)), 1));
    painter.setBrush(look.background.value_or(QColor(0x14, 0x17, 0x26)));
    painter.drawRoundedRect(box, radius, radius);

    if (m_position > 0) {
        QRectF filled = box.adjusted(2, 2, -2, -2);
        // The fill sits 2 pixels inside the track. In a control 204 pixels wide the box is 203
        // wide and the fill at most 199; at 50 the fill is 99.5 wide.
        filled.setWidth(filled.width() * m_position / 100.0);
        QColor accent = look.accent.value_or(QColor(0x9B, 0x6B, 0xD6));
        QLinearGradient gradient(filled.topLeft(), filled.bottomLeft());
        gradient.setColorAt(0, accent.lighter(130));
        gradient.setColorAt(1, accent.darker(115));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(filled, std::max<qreal>(radius - 2, 0), std::max<qreal>(radius - 2, 0));
    }
    painter.setPen(look.text.value_or(QColor(0xF2, 0xEE, 0xFA)));
    painter.setFont(KitFont(look.fontSize, look.bold));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_position) + "%");
}

} // namespace platform::kit
