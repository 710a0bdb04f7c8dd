#pragma once

// Helpers every kit control paints with: GBK texts to and from Qt, the kit's 0x00BBGGRR colours,
// its alignment codes and its fonts.

#include "platform/text.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace platform::kit {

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

} // namespace platform::kit
