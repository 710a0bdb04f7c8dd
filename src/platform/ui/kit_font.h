#pragma once

// The kit's font description: a data block of the kit (signature FF D8 FF E0 00 10, tag "EX_UI-",
// kind 9) followed by eight fields separated by "|": the face as a GBK text, then the size in pixels,
// the style bits (1 bold, 2 italic, 4 underline, 8 strikeout), the opacity 0 to 254, the rendering
// mode (0 to 5 the drawing interface's text hints, 6 to 13 the kit's text effects), the effect's
// parameter, colour (0x00BBGGRR) and opacity, each a 32-bit little-endian integer.

#include "platform/text/text.h"

#include <QColor>
#include <QFont>

namespace platform::kit {

struct FontDescription {
    Text face = "微软雅黑"; // the kit's default face
    int size = 12;
    int style = 0;
    int opacity = 254;
    int rendering = 3;
    int effectParameter = 0;
    unsigned effectColour = 0;
    int effectOpacity = 254;
};

// Empty bytes, or bytes that are no font description, give the kit's default font.
FontDescription ParseFontDescription(const Bytes& bytes);

QFont ToQFont(const FontDescription& description);
// The text colour with the description's opacity.
QColor TextColour(const FontDescription& description, unsigned bgr);
// Rendering modes 6 and above draw an effect in the effect colour around the text.
bool HasTextEffect(const FontDescription& description);
QColor EffectColour(const FontDescription& description);

} // namespace platform::kit
