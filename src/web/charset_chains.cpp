/*
 * Converts between UTF-8, UTF-16 and GBK, keeping UTF-16 as Bytes of little-endian unit pairs that
 * UnitsToBytes and BytesToUnits pack and unpack. The byte chain passes units without a terminator.
 * The text chain cuts its input at the first zero byte, appends a NUL unit, and cuts again at the
 * first NUL unit on the way back.
 */
#include "web/charset_chains.h"

#include "platform/text/charset.h"


namespace web {
namespace {

using namespace platform;

Bytes UnitsToBytes(const std::u16string& units) {
    Bytes bytes(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Low byte first: the unit 0x4E2D becomes the bytes 0x2D then 0x4E.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return bytes;
}

std::u16string BytesToUnits(const Bytes& bytes) {
    // Integer halving drops an odd trailing byte: five bytes give two units.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

} // namespace

Bytes Utf8ToWide(const Bytes& bytes) {
    return UnitsToBytes(MultiByteToWide(CodePageUtf8, bytes.data(), bytes.size()));
}

Text WideToGbkText(const Bytes& wide) {
    std::u16string units = BytesToUnits(wide);
    return BytesToText(WideToMultiByte(CodePageGbk, units.data(), units.size(), true));
}

Text Utf8ToGbk(const Bytes& bytes) { return WideToGbkText(Utf8ToWide(bytes)); }

Bytes TextToWide(const Text& text, int codePage) {
    if (text.empty())
        return Bytes();
    Text untilNul = BytesToText(text);
    std::u16string units = MultiByteToWide(codePage, untilNul.data(), untilNul.size());
    units.push_back(u'\0');
    return UnitsToBytes(units);
}

Text WideToText(const Bytes& wide, int codePage) {
    std::u16string units = BytesToUnits(wide);
    units.resize(std::char_traits<char16_t>::length(units.c_str()));
    return BytesToText(WideToMultiByte(codePage, units.data(), units.size(), false));
}

Text Utf8TextToGbk(const Text& text) { return WideToText(TextToWide(text), CodePageGbk); }

} // namespace web
