#include "platform/ui/kit_picture.h"

#include "platform/ui/kit_look.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace platform::kit {

KitPicture::KitPicture(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent) {
    if (!Definition().picture.isEmpty()) {
        QFile file(":/" + Definition().picture);
        if (file.open(QIODevice::ReadOnly))
            SetPicture(file.readAll().toStdString());
    }
    if (Definition().events.count(4))
        setCursor(Qt::PointingHandCursor);
}

void KitPicture::SetPicture(Bytes bytes) {
    m_bytes = std::move(bytes);
    m_picture = QPixmap();
    if (!m_bytes.empty())
        m_picture.loadFromData(reinterpret_cast<const uchar*>(m_bytes.data()),
                               static_cast<uint>(m_bytes.size()));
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
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    }
    if (look.border) {
        painter.setPen(*look.border);
        painter.setBrush(Qt::NoBrush);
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
