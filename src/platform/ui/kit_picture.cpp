/*
 * Shows a picture decoded from image file bytes, stretched over the widget with the look's
 * background and border, and raises events 3 and 4 for left presses and releases. The raw bytes
 * are kept beside the decoded picture, so reading property 12 returns the bytes last written.
 */
#include "platform/ui/kit_picture.h"

#include "platform/ui/kit_look.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::kit {

KitPicture::KitPicture(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent) {
    // The template's picture resource gives the first bytes; later property writes go through the
    // same path.
    SetPicture(ResourceBytes(Definition().picture).toStdString());
    if (Definition().events.count(4))
        setCursor(Qt::PointingHandCursor);
}

void KitPicture::SetPicture(Bytes bytes) {
    m_bytes = std::move(bytes);
    // Decoding happens once per change, not on every paint.
    m_picture = DecodedPicture(QByteArray(m_bytes.data(), static_cast<qsizetype>(m_bytes.size())));
    update();
}

bool KitPicture::Read(int property, PropertyValue& value) {
    if (property != PropPicture)
        return KitControl::Read(property, value);
    value = m_bytes;
    return true;
}

bool KitPicture::Write(int property, const PropertyValue& value) {
    if (property != PropPicture)
        return KitControl::Write(property, value);
    SetPicture(AsText(value));
    return true;
}

void KitPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Look& look = Definition().look;
    PaintBackground(painter, rect(), look);
    if (const QImage& picture = m_picture.Image(); !picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture);
    }
    if (look.border) {
        painter.setPen(*look.border);
        painter.setBrush(Qt::NoBrush);
        // The rectangle shrinks by one pixel on the right and bottom so the whole border line
        // falls inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void KitPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Raise(3, {event->position().toPoint().x(), event->position().toPoint().y()});
}

void KitPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Raise(4, {event->position().toPoint().x(), event->position().toPoint().y()});
}

} // namespace platform::kit
