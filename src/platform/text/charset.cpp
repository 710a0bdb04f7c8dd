#include "platform/text/charset.h"

#include <QString>

#include <cerrno>
#include <iconv.h>

namespace platform {
namespace {

const char* IconvName(int codePage) { return codePage == CodePageUtf8 ? "UTF-8" : "GBK"; }

// How many bytes of input make the character that could not be converted (`left` is at least 1).
using CharacterSize = std::size_t (*)(const char* at, std::size_t left);
std::size_t OneByte(const char*, std::size_t) { return 1; }
// A well-formed sequence is skipped whole; a malformed one byte by byte.
std::size_t Utf8Sequence(const char* at, std::size_t left) {
    auto lead = static_cast<unsigned char>(at[0]);
    std::size_t size = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
    if (size > left)
        return 1;
    for (std::size_t i = 1; i < size; ++i) {
        if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80)
            return 1;
    }
    return size;
}
std::size_t Utf16Unit(const char* at, std::size_t left) {
    if (left < 2)
        return left;
    // A surrogate pair is one character; a lone surrogate is one unit.
    auto isHigh = [](unsigned char b) { return b >= 0xD8 && b <= 0xDB; };
    auto isLow = [](unsigned char b) { return b >= 0xDC && b <= 0xDF; };
    return left >= 4 && isHigh(static_cast<unsigned char>(at[1])) && isLow(static_cast<unsigned char>(at[3])) ? 4 : 2;
}

// Converts with iconv; a character that cannot be converted becomes `replacement` and the
// conversion goes on after it.
std::string Convert(const char* from, const char* to, const char* input, std::size_t length,
                    CharacterSize skip, std::string_view replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string output;
    char buffer[4096];
    char* in = const_cast<char*>(input);
    std::size_t inLeft = length;
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or an incomplete sequence at the end: replace and step over it.
            output.append(replacement);
            std::size_t step = std::min(skip(in, inLeft), inLeft);
            in += step;
            inLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return output;
}

constexpr std::string_view ReplacementUtf16 = "\xFD\xFF"; // U+FFFD, little-endian
constexpr std::string_view ReplacementUtf8 = "\xEF\xBF\xBD";

} // namespace

std::u16string MultiByteToWide(int codePage, const char* source, std::size_t length) {
    std::string bytes = Convert(IconvName(codePage), "UTF-16LE", source, length, codePage == CodePageUtf8 ? Utf8Sequence : OneByte, ReplacementUtf16);
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

std::string WideToMultiByte(int codePage, const char16_t* units, std::size_t count, bool composite) {
    std::u16string text(units, count);
    if (composite) {
        QString composed = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))
                               .normalized(QString::NormalizationForm_C);
        text.assign(reinterpret_cast<const char16_t*>(composed.utf16()), composed.size());
    }
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return Convert("UTF-16LE", IconvName(codePage), bytes.data(), bytes.size(), Utf16Unit, "?");
}

std::string GbkToUtf8(const Text& text) {
    return Convert("GBK", "UTF-8", text.data(), text.size(), OneByte, ReplacementUtf8);
}

Text Utf8ToGbkText(std::string_view utf8) { return Convert("UTF-8", "GBK", utf8.data(), utf8.size(), Utf8Sequence, "?"); }

} // namespace platform
