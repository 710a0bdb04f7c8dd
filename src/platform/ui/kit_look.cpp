/*
 * Converts the kit's GBK texts and colour integers to and from Qt's types, and gives the kit
 * controls shared painting helpers: fonts with a fallback family, rounded backgrounds and the
 * cursor over hovered parts.
 */
#include "platform/ui/kit_look.h"

#include "platform/text/charset.h"
#include "platform/ui/kit_template.h"

#include <QFontDatabase>
#include <QPainter>
#include <QWidget>
#include <fontconfig/fontconfig.h>

namespace platform::kit {

QString ToQt(const Text& text) {
    return QString::fromStdString(GbkToUtf8(text));
}

Text FromQt(const QString& text) {
    return Utf8ToGbkText(text.toStdString());
}

QColor FromBgr(unsigned bgr) {
    // Red sits in the low byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

unsigned ToBgr(const QColor& colour) {
    return static_cast<unsigned>(colour.red()) | static_cast<unsigned>(colour.green()) << 8 |
           static_cast<unsigned>(colour.blue()) << 16;
}

Qt::Alignment AlignmentOf(int code) {
    // Codes outside 0 to 8 fall back to 0, top left; code 5 picks horizontal[1] and vertical[2],
    // which is centred at the bottom.
    if (code < 0 || code > 8)
        code = 0;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

QFont KitFont(int pixelSize, bool bold, const QString& face) {
    QFont font;
    QStringList families;
    if (!face.isEmpty())
        families << face;
    // A named face, when one is given, is tried before the fallback family.
    families << StandInFace;
    font.setFamilies(families);
    font.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    font.setBold(bold);
    return font;
}

void ReadFontConfiguration() {
    FcInit();
}

void ListFonts() {
    // The returned list is dropped; the call is made only for the font database it fills.
    QFontDatabase::families();
}

void PaintBackground(QPainter& painter, const QRect& box, const Look& look) {
    if (!look.background)
        return;
    // Antialiasing is on only for rounded corners, so square backgrounds keep sharp edges.
    painter.setRenderHint(QPainter::Antialiasing, look.radius > 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*look.background);
    painter.drawRoundedRect(box, look.radius, look.radius);
}

void HoverPart(QWidget* control, int& hovered, int part) {
    if (part == hovered)
        return;
    hovered = part;
    control->setCursor(part ? Qt::PointingHandCursor : Qt::ArrowCursor);
    control->update();
}

} // namespace platform::kit
