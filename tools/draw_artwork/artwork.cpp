/*
 * Draws the program's images in code with QPainter, each on a fresh transparent premultiplied
 * image of a fixed size, or of a given size for the advertisement placeholder. Small helpers
 * supply the canvas, the render hints, the font, hexagons, radial glows and fading lines, and one
 * palette ties the pictures together. Every hero picture comes from a hue and an emblem number:
 * one bust shape is drawn at any place and scale, and a skin number turns the hue so that the
 * skins of a hero differ. The window pieces are drawn to the sizes of the areas they fill.
 */
#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace artwork {
namespace {

// The palette of the program's look: deep indigo, a violet accent and a warm gold.
const QColor Night(0x0B, 0x0C, 0x18);
// Mist is the light tone of glyphs, rims and secondary text.
const QColor Indigo(0x1A, 0x1C, 0x36);
const QColor Violet(0x9B, 0x6B, 0xD6);
const QColor Gold(0xE2, 0xB8, 0x6E);
const QColor Mist(0xDA, 0xD6, 0xE8);

// A UTF-16 literal turned into a QString, so that the labels do not depend on the narrow character
// set of the source.
QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A new QImage holds undefined pixels, so the fill leaves every pixel not painted afterwards
// transparent.
QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Every drawing function calls this before painting, so that edges, text and transformed pixmaps
// come out smooth.
void Prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Sizes are in pixels, not points, so that text fits the fixed pixel boxes it is drawn into; Qt
// substitutes another family when this one is not installed.
QFont Face(int pixelSize, bool bold) {
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The colour is taken by value, so the palette constants keep their alpha; alpha runs from 0 to
// 255.
QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Corners are at 60-degree steps from `turn`, with angles running clockwise on screen because y
// grows downward. With turn 0 a corner points right and the top and bottom are flat; with turn 30
// corners point straight down and up.
QPolygonF Hexagon(QPointF centre, double radius, double turn = 0) {
    QPolygonF points;
    for (int i = 0; i < 6; ++i) {
        double angle = (60.0 * i + turn) * M_PI / 180.0;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// The gradient fades from `colour` at the centre to the same colour fully transparent at the rim,
// so the disc has no edge. The pen is left empty and the brush left as the gradient, so later
// drawing with the same painter sets its own pen and brush.
void Glow(QPainter& painter, QPointF centre, double radius, QColor colour) {
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, WithAlpha(colour, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

// A line that fades in and out along its length.
void FadingLine(QPainter& painter, QPointF from, QPointF to, QColor colour, double width) {
    // The gradient spans the segment itself, so the fade follows the line in whatever direction it
    // runs.
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, WithAlpha(colour, 0));
    gradient.setColorAt(0.5, colour);
    gradient.setColorAt(1, WithAlpha(colour, 0));
    painter.setPen(QPen(QBrush(gradient), width));
    painter.drawLine(from, to);
}

// The small square buttons of the window's corner: a soft plate with a glyph.
QImage CornerButton(QColor plate, const std::function<void(QPainter&)>& glyph) {
    // The plate is inset by 2.5 pixels, so its 1-pixel border falls on whole pixels and the 24 by
    // 24 image keeps a margin. The glyph pen is set before `glyph` is called, so the glyph
    // functions only draw lines.
    QImage image = Canvas(24, 24);
    QPainter painter(&image);
    Prepare(painter);
    painter.setPen(QPen(WithAlpha(Qt::white, 40), 1));
    painter.setBrush(plate);
    painter.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 5, 5);
    painter.setPen(QPen(Mist, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    glyph(painter);
    return image;
}

// A tab rounded only on its left side: the path starts at the top right, runs left into a
// radius-10 curve, goes down the left edge and back right along the bottom, and closes with a
// square right edge.
QImage Handle(int width, int height, bool pointsRight) {
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    Prepare(painter);
    QPainterPath shape;
    double radius = 10;
    shape.moveTo(width, 0);
    shape.lineTo(radius, 0);
    shape.quadTo(0, 0, 0, radius);
    shape.lineTo(0, height - radius);
    shape.quadTo(0, height, radius, height);
    shape.lineTo(width, height);
    shape.closeSubpath();
    QLinearGradient fill(0, 0, width, 0);
    fill.setColorAt(0, Violet.lighter(115));
    fill.setColorAt(1, Violet.darker(170));
    painter.setPen(QPen(WithAlpha(Violet.lighter(150), 160), 1));
    painter.setBrush(fill);
    painter.drawPath(shape);

    // Two chevrons 8 pixels apart around the centre, each `reach` wide and twice that tall. For
    // PanelHandle (36 by 63, pointing right) x is 18, so the tips fall at 17 and 25 and the tails
    // at 11 and 19.
    double x = width / 2.0, y = height / 2.0, reach = 6;
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (double shift : {-4.0, 4.0}) {
        double tip = pointsRight ? x + shift + reach / 2 : x + shift - reach / 2;
        double tail = pointsRight ? tip - reach : tip + reach;
        painter.drawPolyline(QPolygonF{{tail, y - reach}, {tip, y}, {tail, y + reach}});
    }
    return image;
}

// A hero's bust, facing the viewer: head and shoulders filled with `fill`, an emblem on the chest.
void Bust(QPainter& painter, QPointF chin, double scale, const QBrush& fill, QColor rim, int emblem) {
    // The path is drawn in a frame whose origin is the chin point and whose unit is `scale`
    // pixels, so one shape serves both the 120-pixel icon and the splash. save and restore keep
    // this transform, the pen and the brush from leaking to the caller.
    painter.save();
    painter.translate(chin);
    painter.scale(scale, scale);
    // The shoulders are a dome from y 8 to 60 and 92 units wide. The head is an ellipse centred 16
    // above the origin and reaching from y -39 to 7, so it ends just above the shoulders.
    QPainterPath body;
    body.moveTo(-46, 60);
    body.cubicTo(-46, 22, -30, 8, 0, 8);
    body.cubicTo(30, 8, 46, 22, 46, 60);
    body.closeSubpath();
    body.addEllipse(QPointF(0, -16), 20, 23);
    painter.setPen(QPen(rim, 2.2));
    painter.setBrush(fill);
    painter.drawPath(body.simplified());

    painter.setPen(QPen(Gold, 1.8));
    painter.setBrush(WithAlpha(Gold, 70));
    QPointF mark(0, 34);
    // Only the emblem modulo 4 matters: 0 gives a pointy-top hexagon, 1 a diamond, 2 a circle and
    // 3 a star. A negative emblem leaves a negative remainder in C++, which falls to the star.
    switch (emblem % 4) {
    case 0:
        painter.drawPolygon(Hexagon(mark, 9, 30));
        break;
    case 1:
        painter.drawPolygon(QPolygonF{mark + QPointF(0, -10), mark + QPointF(8, 0), mark + QPointF(0, 10),
                                      mark + QPointF(-8, 0)});
        break;
    case 2:
        painter.drawEllipse(mark, 8, 8);
        break;
    default: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternate between radius 10 and radius 4.5. They start at -90 degrees, so
            // the first outer point is straight up.
            double angle = (36.0 * i - 90) * M_PI / 180.0, reach = i % 2 ? 4.5 : 10;
            star << mark + QPointF(reach * std::cos(angle), reach * std::sin(angle));
        }
        painter.drawPolygon(star);
    }
    }
    painter.restore();
}

// Any hue, whether negative or past 359, is wrapped into the 0 to 359 that fromHsv takes: 400
// gives 40, and -30 gives 330.
QColor Hue(int hue, int saturation, int value, int alpha = 255) {
    return QColor::fromHsv(((hue % 360) + 360) % 360, saturation, value, alpha);
}

} // namespace

// The backdrop runs from a light tint of `hue` to a darker hue 30 degrees on. The clothing takes
// the opposite hues, 180 to 200 degrees away, so that the bust stands out. The 3-pixel frame
// centred at 1.5 covers exactly the outer three pixels.
QImage HeroIcon(int hue, int emblem) {
    QImage image = Canvas(120, 120);
    QPainter painter(&image);
    Prepare(painter);
    QLinearGradient sky(0, 0, 120, 120);
    sky.setColorAt(0, Hue(hue, 150, 235));
    sky.setColorAt(1, Hue(hue + 30, 200, 90));
    painter.fillRect(image.rect(), sky);
    Glow(painter, {84, 30}, 60, QColor(255, 255, 255, 70));
    QLinearGradient cloth(0, 50, 0, 120);
    cloth.setColorAt(0, Hue(hue + 180, 90, 70));
    cloth.setColorAt(1, Hue(hue + 200, 120, 30));
    // With the chin at (60, 62) and scale 1.05, the shoulders reach y 125, just past the bottom
    // edge, and the top of the head sits near y 21.
    Bust(painter, {60, 62}, 1.05, cloth, WithAlpha(Mist, 170), emblem);
    painter.setPen(QPen(WithAlpha(Gold, 200), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1.5, 1.5, 117, 117));
    return image;
}

// Each skin turns the hue by a further 47 degrees, so skins 0 to 7 of one hero all differ; for hue
// 200, skin 2 starts at 294.
QImage SkinThumbnail(int hue, int emblem, int skin) {
    QImage image = Canvas(140, 240);
    QPainter painter(&image);
    Prepare(painter);
    const int shifted = hue + skin * 47;
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, Hue(shifted, 120, 230));
    sky.setColorAt(1, Hue(shifted + 40, 210, 60));
    painter.fillRect(image.rect(), sky);
    Glow(painter, {70, 70}, 90, WithAlpha(Hue(shifted + 180, 60, 255), 90));
    QLinearGradient cloth(0, 120, 0, 240);
    cloth.setColorAt(0, Hue(shifted + 160, 140, 110));
    cloth.setColorAt(1, Hue(shifted + 190, 160, 35));
    Bust(painter, {70, 120}, 1.35, cloth, WithAlpha(Gold, 200), emblem);
    // A translucent band over the bottom 44 pixels, from y 196 to 240, carries the skin label.
    painter.fillRect(QRect(0, 196, 140, 44), QColor(10, 10, 24, 150));
    painter.setPen(Gold);
    painter.setFont(Face(24, true));
    painter.drawText(QRect(0, 196, 140, 44), Qt::AlignCenter, U(u"皮肤 ") + QString::number(skin));
    painter.setPen(QPen(WithAlpha(Mist, 150), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1.5, 1.5, 137, 237));
    return image;
}

// The hue turns per skin the same way as in the thumbnail, so a skin's splash and its thumbnail
// share a colour family.
QImage SkinSplash(const QString& name, int hue, int emblem, int skin) {
    QImage image = Canvas(776, 479);
    QPainter painter(&image);
    Prepare(painter);
    const int shifted = hue + skin * 47;
    QLinearGradient sky(0, 0, 0, 479);
    sky.setColorAt(0, Hue(shifted, 110, 235));
    sky.setColorAt(0.6, Hue(shifted + 30, 170, 140));
    sky.setColorAt(1, Hue(shifted + 60, 200, 40));
    painter.fillRect(image.rect(), sky);
    Glow(painter, {560, 150}, 260, WithAlpha(Hue(shifted + 180, 50, 255), 110));
    // Two ranges of hills behind the figure.
    for (int range = 0; range < 2; ++range) {
        QPainterPath hills;
        hills.moveTo(0, 479);
        // Nine points at x 0, 97, and so on up to 776. Each point drops 0, 34 or 68 pixels
        // according to (x/97 + range + skin) mod 3, so the pattern shifts with the range and with
        // the skin. For range 0 and skin 0, y runs 330, 296, 262, 330, and so on.
        for (int x = 0; x <= 776; x += 97)
            hills.lineTo(x, 330 + range * 50 - ((x / 97 + range + skin) % 3) * 34);
        hills.lineTo(776, 479);
        hills.closeSubpath();
        painter.setPen(Qt::NoPen);
        // The near range is darker (value 50 against 90); both ranges are partly transparent, at
        // alpha 200.
        painter.setBrush(Hue(shifted + 40, 150, 90 - range * 40, 200));
        painter.drawPath(hills);
    }
    QLinearGradient cloth(0, 200, 0, 479);
    cloth.setColorAt(0, Hue(shifted + 160, 150, 120));
    cloth.setColorAt(1, Hue(shifted + 190, 170, 30));
    // With scale 2.9 and the chin at (540, 240), the shoulders reach y 414 and span x from about
    // 407 to 673, in the part the skin list leaves clear.
    Bust(painter, {540, 240}, 2.9, cloth, WithAlpha(Gold, 220), emblem);
    // The picture's left part lies under the skin list; the name stands at the foot of the rest.
    painter.fillRect(QRect(260, 400, 516, 79), QColor(8, 8, 20, 150));
    painter.setPen(Gold);
    painter.setFont(Face(34, true));
    // The name is left-aligned in a 300-pixel box from x 290, and the skin label is right-aligned
    // ending at x 750, so both share the band.
    painter.drawText(QRect(290, 400, 300, 79), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setPen(Mist);
    painter.setFont(Face(20, false));
    painter.drawText(QRect(560, 400, 190, 79), Qt::AlignRight | Qt::AlignVCenter,
                     U(u"皮肤 ") + QString::number(skin));
    return image;
}

// The layers go back to front: the base gradient, three glows and the honeycomb, then the header
// band and the left column over them, then the streaks and the column's emblem.
QImage Background() {
    QImage image = Canvas(1024, 793);
    QPainter painter(&image);
    Prepare(painter);

    QLinearGradient base(0, 0, 0, 793);
    base.setColorAt(0, Indigo);
    base.setColorAt(1, Night);
    painter.fillRect(image.rect(), base);

    Glow(painter, {640, 360}, 560, QColor(120, 80, 200, 70));
    Glow(painter, {190, 730}, 380, QColor(40, 140, 170, 40));
    Glow(painter, {960, 90}, 260, QColor(226, 184, 110, 28));

    // A faint honeycomb gives the dark surface some grain.
    painter.setPen(QPen(WithAlpha(Qt::white, 8), 1));
    painter.setBrush(Qt::NoBrush);
    // Rows lie 1.5 radii apart and columns radius times √3 apart, with odd rows shifted half a
    // column, the spacing of touching pointy-top hexagons. The bounds of 820 and 1060 and the
    // column starting at -1 run past the 1024 by 793 canvas, so the edges are covered.
    const double radius = 26, across = radius * std::sqrt(3.0);
    for (int row = 0; row * radius * 1.5 < 820; ++row)
        for (int column = -1; column * across < 1060; ++column)
            painter.drawPolygon(
                Hexagon({column * across + (row % 2 ? across / 2 : 0), row * radius * 1.5}, radius, 30));

    // The header band with the logo, the title and the banner.
    QLinearGradient header(0, 0, 0, 112);
    header.setColorAt(0, QColor(0x22, 0x24, 0x4C, 210));
    header.setColorAt(1, QColor(0x14, 0x16, 0x30, 230));
    painter.fillRect(QRect(0, 0, 1024, 112), header);
    // At y 111.5 the line lies on the header's last pixel row.
    FadingLine(painter, {0, 111.5}, {1024, 111.5}, WithAlpha(Gold, 210), 1.2);

    // The column of page headers on the left.
    QLinearGradient column(0, 112, 167, 112);
    column.setColorAt(0, QColor(0x08, 0x09, 0x16, 235));
    column.setColorAt(1, QColor(0x10, 0x11, 0x24, 215));
    painter.fillRect(QRect(0, 112, 167, 681), column);
    // At x 167.5 the line runs along the column's right edge.
    FadingLine(painter, {167.5, 112}, {167.5, 793}, WithAlpha(Violet, 150), 1);

    // Light streaks across the content area.
    for (int i = 0; i < 6; ++i) {
        // Six parallel diagonals 130 pixels apart, each running 260 across and 620 down; at alpha
        // 9 they are barely visible.
        double x = 260 + i * 130;
        FadingLine(painter, {x, 140}, {x + 260, 760}, QColor(255, 255, 255, 9), 1);
    }
    // An emblem at the foot of the column.
    painter.setPen(QPen(WithAlpha(Violet, 45), 2));
    // Both hexagons and the caption below them are centred on x 83, about half the column's
    // 167-pixel width.
    painter.drawPolygon(Hexagon({83, 560}, 52, 30));
    painter.setPen(QPen(WithAlpha(Gold, 35), 1.5));
    painter.drawPolygon(Hexagon({83, 560}, 38, 30));
    painter.setPen(WithAlpha(Mist, 60));
    painter.setFont(Face(12, false));
    painter.drawText(QRect(0, 630, 167, 20), Qt::AlignCenter, U(u"英雄衣橱"));
    return image;
}

// The badge sits at (42, 54) in the left part of the 163 by 108 image, and the two lines of text
// in boxes from x 82.
QImage Logo() {
    QImage image = Canvas(163, 108);
    QPainter painter(&image);
    Prepare(painter);

    QPointF centre(42, 54);
    Glow(painter, centre, 44, QColor(155, 107, 214, 90));
    QLinearGradient fill(centre - QPointF(0, 34), centre + QPointF(0, 34));
    fill.setColorAt(0, QColor(0x8A, 0x5C, 0xD0));
    fill.setColorAt(1, QColor(0x35, 0x1F, 0x66));
    painter.setPen(QPen(Gold, 2.2));
    painter.setBrush(fill);
    painter.drawPolygon(Hexagon(centre, 33, 30));
    painter.setPen(QPen(WithAlpha(Gold, 120), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(Hexagon(centre, 27, 30));

    // A coat hanger: the wardrobe.
    painter.setPen(QPen(QColor(0xFF, 0xF1, 0xD0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath hook;
    // The line rises from the hanger's apex, 4 above the centre, to 9 above. arcTo starts at -90
    // degrees, the bottom of a radius-5 circle centred 14 above, where the line ended. Sweeping
    // 270 degrees counter-clockwise, it passes the right and the top and stops on the left.
    hook.moveTo(centre + QPointF(0, -4));
    hook.lineTo(centre + QPointF(0, -9));
    hook.arcTo(QRectF(centre.x() - 5, centre.y() - 19, 10, 10), -90, 270);
    painter.drawPath(hook);
    // The bar runs from the apex to points 19 left and right of the centre and 12 below it.
    painter.drawPolygon(
        QPolygonF{centre + QPointF(0, -4), centre + QPointF(19, 12), centre + QPointF(-19, 12)});

    QLinearGradient gold(0, 24, 0, 92);
    gold.setColorAt(0, QColor(0xFF, 0xE3, 0xA6));
    gold.setColorAt(1, QColor(0xC9, 0x8E, 0x3E));
    painter.setPen(QPen(QBrush(gold), 1));
    painter.setFont(Face(27, true));
    painter.drawText(QRect(82, 16, 78, 36), Qt::AlignCenter, U(u"英雄"));
    painter.drawText(QRect(82, 54, 78, 36), Qt::AlignCenter, U(u"衣橱"));
    return image;
}

QImage MenuButton() {
    // Three bars at y 8, 12 and 16, centred on the plate, which runs from 2.5 to 21.5.
    return CornerButton(QColor(255, 255, 255, 20), [](QPainter& painter) {
        for (double y : {8.0, 12.0, 16.0})
            painter.drawLine(QPointF(7.5, y), QPointF(16.5, y));
    });
}

// A single bar at y 15, lower than the menu's middle bar at 12.
QImage MinimiseButton() {
    return CornerButton(QColor(255, 255, 255, 20),
                        [](QPainter& painter) { painter.drawLine(QPointF(7.5, 15), QPointF(16.5, 15)); });
}

QImage ExitButton() {
    // A red-tinted plate, with an X made of the two diagonals of the square from 8 to 16.
    return CornerButton(QColor(210, 60, 90, 120), [](QPainter& painter) {
        painter.drawLine(QPointF(8, 8), QPointF(16, 16));
        painter.drawLine(QPointF(16, 8), QPointF(8, 16));
    });
}

// The plate is inset by 1 pixel to leave room for its pen. A translucent white strip over the top
// 20 pixels gives a gloss, and a dark circle holding a triangle at x 34 makes the play mark left
// of the text, which is centred from x 56.
QImage StartGameButton() {
    QImage image = Canvas(208, 50);
    QPainter painter(&image);
    Prepare(painter);
    QRectF plate(1, 1, 206, 48);
    QLinearGradient fill(0, 0, 0, 50);
    fill.setColorAt(0, QColor(0xF6, 0xD2, 0x82));
    fill.setColorAt(0.5, QColor(0xE0, 0xA8, 0x4C));
    fill.setColorAt(1, QColor(0xB8, 0x78, 0x28));
    painter.setPen(QPen(QColor(0xFF, 0xE8, 0xB0), 1.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(plate, 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.drawRoundedRect(QRectF(4, 3, 200, 20), 8, 8);

    painter.setBrush(QColor(0x3A, 0x22, 0x0C, 210));
    painter.drawEllipse(QPointF(34, 25), 15, 15);
    painter.setBrush(QColor(0xFF, 0xE8, 0xB0));
    painter.drawPolygon(QPolygonF{{29, 17}, {29, 33}, {42, 25}});

    painter.setPen(QColor(0x2B, 0x16, 0x06));
    painter.setFont(Face(22, true));
    painter.drawText(QRect(56, 0, 146, 50), Qt::AlignCenter, U(u"启动游戏"));
    return image;
}

// The plate is inset by half a pixel, so its 1-pixel border covers exactly the outermost pixels;
// the text is centred on the whole image.
QImage ClearSkinsButton() {
    QImage image = Canvas(120, 34);
    QPainter painter(&image);
    Prepare(painter);
    QLinearGradient fill(0, 0, 0, 34);
    fill.setColorAt(0, QColor(0xC2, 0x4A, 0x68));
    fill.setColorAt(1, QColor(0x7A, 0x22, 0x3E));
    painter.setPen(QPen(QColor(0xEE, 0x8A, 0xA2), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 119, 33), 7, 7);
    painter.setPen(Qt::white);
    painter.setFont(Face(13, true));
    painter.drawText(image.rect(), Qt::AlignCenter, U(u"清除所有皮肤"));
    return image;
}

// A lens of radius 6 at (11, 11), with a handle starting at 15.5: 6.4 pixels out along the
// diagonal, just past the lens rim.
QImage SearchButton() {
    QImage image = Canvas(26, 26);
    QPainter painter(&image);
    Prepare(painter);
    painter.setPen(QPen(Mist, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(11, 11), 6, 6);
    painter.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
    return image;
}

QImage PanelHandle() {
    return Handle(36, 63, true);
}

QImage WardHandle() {
    return Handle(40, 88, false);
}

// 48 by 24, the size of the tab laid over an applied hero's icon.
QImage AppliedMark() {
    QImage image = Canvas(48, 24);
    QPainter painter(&image);
    Prepare(painter);
    // A tab whose left edge runs from x 2 at the top to x 13 at the bottom.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(136, 103, 141));
    painter.drawPolygon(QPolygonF{{2, 0}, {48, 0}, {48, 24}, {13, 24}});
    painter.setPen(Qt::white);
    painter.setFont(Face(11, true));
    // The text box starts at x 11, right of the slanted edge, which at the box's bottom, y 18,
    // lies at about x 10.25.
    painter.drawText(QRect(11, 5, 34, 13), Qt::AlignCenter, U(u"已应用"));
    return image;
}

// Drawn at any size. The stripes start at x -height, so the lower-left corner is covered too; each
// runs from the bottom edge to the top edge `height` pixels further right, at 45 degrees, 28
// pixels apart.
QImage AdPlaceholder(int width, int height) {
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    Prepare(painter);
    QLinearGradient fill(0, 0, width, height);
    fill.setColorAt(0, QColor(0x2A, 0x1D, 0x52));
    fill.setColorAt(1, QColor(0x11, 0x23, 0x3F));
    painter.fillRect(image.rect(), fill);
    // The glow is centred near the top right with a radius of 1.4 times the height, so it spreads
    // over the whole height.
    Glow(painter, {width * 0.8, height * 0.2}, height * 1.4, QColor(155, 107, 214, 70));
    painter.setPen(QPen(QColor(255, 255, 255, 14), 8));
    for (int x = -height; x < width; x += 28)
        painter.drawLine(QPointF(x, height), QPointF(x + height, 0));
    painter.setPen(QPen(WithAlpha(Gold, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));

    // Above 100 pixels the title and the note are stacked around the middle. A shorter banner puts
    // both left-aligned, 24 pixels in from either side. For a height of 90, the title box spans y
    // 0 to 72 and the note box y 64 to 82.
    bool tall = height > 100;
    painter.setPen(Gold);
    painter.setFont(Face(tall ? 32 : 20, true));
    QRect title = tall ? QRect(0, height / 2 - 40, width, 46) : QRect(24, 0, width - 48, height - 18);
    painter.drawText(title, tall ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter, U(u"广告位招租"));
    painter.setPen(WithAlpha(Mist, 170));
    painter.setFont(Face(12, false));
    QRect note = tall ? QRect(0, height / 2 + 10, width, 24) : QRect(24, height - 26, width - 48, 18);
    painter.drawText(note, tall ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter,
                     U(u"这里可以放置你的图片广告"));
    return image;
}

} // namespace artwork
