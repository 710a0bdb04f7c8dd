/*
 * Parses the kit's binary font description into a FontDescription and maps it onto Qt. The parser
 * checks the header and splits the body at "|" into at most eight fields, using a default for each
 * field that is missing. The other functions turn the style bits, the rendering mode and the 0 to
 * 254 opacities into Qt font settings and colours.
 */
#include "platform/ui/kit_font.h"

#include "platform/ui/kit_look.h"

#include <algorithm>
#include <string_view>

namespace platform::kit {
namespace {

constexpr std::string_view Signature("\xFF\xD8\xFF\xE0\x00\x10"
                                     "EX_UI-",
                                     12);
// The kind is read from the four bytes right after the 12-byte signature.
constexpr int FontBlockKind = 9;
// 12 signature bytes plus 4 kind bytes, so the fields begin at byte 16.
constexpr std::size_t HeaderSize = 16;

// Up to four bytes, little-endian; a shorter field is taken as if padded with zero bytes.
int LittleEndian(std::string_view field) {
    unsigned value = 0;
    // Bytes past the fourth are ignored; for example, a one-byte field holding 0x0C gives 12.
    for (std::size_t i = 0; i < std::min<std::size_t>(field.size(), 4); ++i)
        value |= static_cast<unsigned>(static_cast<unsigned char>(field[i])) << (8 * i);
    return static_cast<int>(value);
}

int Alpha(int opacity) {
    // Maps the kit's 0 to 254 opacity onto Qt's 0 to 255 alpha, clamping first. For example, 254
    // gives 255, and 127 gives 127 * 255 / 254 = 127.
    return std::clamp(opacity, 0, 254) * 255 / 254;
}

} // namespace

FontDescription ParseFontDescription(const Bytes& bytes) {
    FontDescription description;
    std::string_view view(bytes);
    // Bytes that are too short or unrecognised return the defaults unchanged; this is how empty
    // bytes give the default font.
    if (view.size() < HeaderSize || view.substr(0, Signature.size()) != Signature ||
        LittleEndian(view.substr(Signature.size(), 4)) != FontBlockKind)
        return description;

    // At most eight fields: the last one keeps any further separator bytes.
    std::vector<std::string_view> fields;
    std::string_view rest = view.substr(HeaderSize);
    // At most seven cuts; the push after the loop adds the rest as the eighth field.
    while (fields.size() < 7) {
        std::size_t bar = rest.find('|');
        if (bar == std::string_view::npos)
            break;
        fields.push_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    // This push always runs, so fields has at least one entry and fields[0] below is always valid.
    fields.push_back(rest);

    auto number = [&](std::size_t index, int fallback) {
        return index < fields.size() ? LittleEndian(fields[index]) : fallback;
    };
    description.face = Text(fields[0]);
    description.size = number(1, 12);
    // A zero or negative size falls back to 12 pixels.
    if (description.size < 1)
        description.size = 12;
    description.style = number(2, 0);
    description.opacity = std::clamp(number(3, 254), 0, 254);
    description.rendering = number(4, 3);
    description.effectParameter = number(5, 0);
    description.effectColour = static_cast<unsigned>(number(6, 0));
    description.effectOpacity = std::clamp(number(7, 254), 0, 254);
    return description;
}

QFont ToQFont(const FontDescription& description) {
    QFont font = KitFont(description.size, description.style & 1, ToQt(description.face));
    font.setItalic(description.style & 2);
    font.setUnderline(description.style & 4);
    font.setStrikeOut(description.style & 8);
    // Hints 1 and 2 are the drawing interface's single-bit (aliased) ones.
    bool aliased = description.rendering == 1 || description.rendering == 2;
    font.setStyleStrategy(aliased ? QFont::NoAntialias : QFont::PreferAntialias);
    return font;
}

QColor TextColour(const FontDescription& description, unsigned bgr) {
    QColor colour = FromBgr(bgr);
    colour.setAlpha(Alpha(description.opacity));
    return colour;
}

bool HasTextEffect(const FontDescription& description) {
    return description.rendering >= 6;
}

QColor EffectColour(const FontDescription& description) {
    QColor colour = FromBgr(description.effectColour);
    colour.setAlpha(Alpha(description.effectOpacity));
    return colour;
}

} // namespace platform::kit
