#include "platform/text/script_literal.h"

#include <utility>

namespace platform {
namespace {

bool IsLineEnd(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The control character that a backslash and one letter stand for.
std::optional<char16_t> SingleEscape(char16_t letter) {
    constexpr std::pair<char16_t, char16_t> Escapes[] = {
        {u'b', u'\b'}, {u'f', u'\f'}, {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}, {u'v', u'\v'},
    };
    for (auto [escape, control] : Escapes)
        if (escape == letter)
            return control;
    return std::nullopt;
}

bool IsOctalDigit(char16_t c) {
    return c >= u'0' && c <= u'7';
}

// The value of exactly `count` hexadecimal digits at `at`, or -1.
long FixedHex(std::u16string_view body, std::size_t at, std::size_t count) {
    if (body.size() - at < count)
        return -1;
    long value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        int digit = HexDigit(body[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

void AppendCodePoint(std::u16string& value, char32_t point) {
    if (point > 0xFFFF) {
        point -= 0x10000;
        value += static_cast<char16_t>(0xD800 + (point >> 10));
        value += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    } else {
        value += static_cast<char16_t>(point);
    }
}

// The code point of a \u escape whose "u" is just before `at`, with `at` moved past the escape;
// nullopt when it is malformed.
std::optional<char32_t> UnicodeEscape(std::u16string_view body, std::size_t& at) {
    if (at < body.size() && body[at] == u'{') {
        std::size_t end = at + 1;
        char32_t point = 0;
        for (; end < body.size() && HexDigit(body[end]) >= 0; ++end) {
            point = point * 16 + static_cast<char32_t>(HexDigit(body[end]));
            if (point > 0x10FFFF)
                return std::nullopt;
        }
        if (end == at + 1 || end == body.size() || body[end] != u'}')
            return std::nullopt;
        at = end + 1;
        return point;
    }
    long unit = FixedHex(body, at, 4);
    if (unit < 0)
        return std::nullopt;
    at += 4;
    return static_cast<char32_t>(unit);
}

// An octal escape whose first digit is `first`: more digits are taken while there are at most three
// and the value stays within a byte.
char16_t OctalEscape(std::u16string_view body, std::size_t& at, char16_t first) {
    unsigned value = first - u'0';
    for (int digits = 1; digits < 3 && at < body.size() && IsOctalDigit(body[at]); ++digits) {
        unsigned longer = value * 8 + (body[at] - u'0');
        if (longer > 0xFF)
            break;
        value = longer;
        ++at;
    }
    return static_cast<char16_t>(value);
}

} // namespace

std::optional<std::u16string> ScriptStringLiteralValue(std::u16string_view body) {
    std::u16string value;
    std::size_t at = 0;
    while (at < body.size()) {
        char16_t c = body[at++];
        if (IsLineEnd(c))
            return std::nullopt;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (at == body.size())
            return std::nullopt;
        char16_t escape = body[at++];
        if (std::optional<char16_t> control = SingleEscape(escape)) {
            value += *control;
            continue;
        }
        switch (escape) {
        case u'\r':
            // A continued line: CR LF is one line end.
            if (at < body.size() && body[at] == u'\n')
                ++at;
            break;
        case u'\n':
        case u'\u2028':
        case u'\u2029':
            break;
        case u'x': {
            long unit = FixedHex(body, at, 2);
            if (unit < 0)
                return std::nullopt;
            at += 2;
            value += static_cast<char16_t>(unit);
            break;
        }
        case u'u': {
            std::optional<char32_t> point = UnicodeEscape(body, at);
            if (!point)
                return std::nullopt;
            AppendCodePoint(value, *point);
            break;
        }
        default:
            value += IsOctalDigit(escape) ? OctalEscape(body, at, escape) : escape;
        }
    }
    return value;
}

} // namespace platform
