/*
 * Renders a PictureRecipe into JPEG bytes in memory with QPainter. The picture is a diagonal
 * light-to-dark gradient of the recipe's colour with a faint white inner frame, and the caption is
 * centred and word-wrapped in bold white.
 */
#include "demo_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace demo {

std::string DrawPicture(const PictureRecipe& definition) {
    QImage image(definition.width, definition.height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, definition.width, definition.height);
    gradient.setColorAt(0, definition.colour.lighter(140));
    gradient.setColorAt(1, definition.colour.darker(160));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
    painter.drawRect(image.rect().adjusted(3, 3, -4, -4));

    QFont font("WenQuanYi Micro Hei");
    // A third of the height, held between 14 and 40 pixels: height 270 gives 40, 90 gives 30 and
    // 30 gives 14.
    font.setPixelSize(std::clamp(definition.height / 3, 14, 40));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(definition.caption));
    // Painting ends before the image is encoded at JPEG quality 90 into the byte buffer.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes.toStdString();
}

} // namespace demo
