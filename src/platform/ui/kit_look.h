#pragma once

// Helpers every kit control paints with: GBK texts to and from Qt, the kit's 0x00BBGGRR colours,
// its alignment codes, its fonts, backgrounds and parts lit under the mouse.

#include "platform/text/text.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;
class QWidget;

namespace platform::kit {

struct Look;

QString ToQt(const Text& text);
Text FromQt(const QString& text);

// 0x00BBGGRR, the colour values the program writes.
QColor FromBgr(unsigned bgr);
unsigned ToBgr(const QColor& colour);

// The kit's alignment code: horizontal position code / 3 (left, centre, right), vertical code % 3
// (top, middle, bottom).
Qt::Alignment AlignmentOf(int code);

// The fonts the templates name are Windows faces; the machine's CJK face stands in for the ones it
// lacks.
inline constexpr const char* StandInFace = "WenQuanYi Micro Hei";
QFont KitFont(int pixelSize, bool bold = false, const QString& face = {});

// Reads the machine's font configuration (fontconfig's set-up, a few milliseconds of parsing its
// files), which Qt would otherwise do on the UI thread when it lays out the first text. Any thread.
void ReadFontConfiguration();
// Fills Qt's list of the machine's fonts, which the first text would otherwise wait for. Any thread,
// once the application object exists.
void ListFonts();

// The look's background colour over `box`, its corners rounded by the look's radius; nothing when the
// look has none.
void PaintBackground(QPainter& painter, const QRect& box, const Look& look);

// The mouse is over `part` of `control` (an item, a page header; 0 for none): a pointing hand over a
// part, and the control is drawn again when the part under the mouse changed.
void HoverPart(QWidget* control, int& hovered, int part);

} // namespace platform::kit
