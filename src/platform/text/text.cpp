/*
 * Searching, splitting, trimming and converting text held as bytes, where a byte of 0x80 or above
 * begins a two-byte character and any other byte is one character. Each walk steps from character
 * start to character start, so a trail byte is never matched, folded or counted as a space on its
 * own. Positions going in and out of the find, split and mid functions are 1-based byte offsets,
 * and -1 means not found. TextCursor remembers the last character start it reached, so Finds with
 * rising starts, as SplitText makes, never walk the text again from its beginning.
 */
#include "platform/text/text.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

bool IsLeadByte(unsigned char byte) {
    return byte >= 0x80;
}

unsigned char FoldAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

// `what` at byte `at` of `text`, where a character of `text` begins. Walking `what` by characters
// keeps the two aligned, so a trail byte is never folded as if it were a letter.
bool MatchesAt(const Text& text, std::size_t at, const Text& what, bool ignoreCase) {
    if (at + what.size() > text.size())
        return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        unsigned char a = text[at + i], b = what[i];
        // A lead byte is compared exactly together with its trail byte; a lead byte that ends
        // `what` has no pair and falls to the one-byte comparison.
        if (IsLeadByte(b) && i + 1 < what.size()) {
            if (a != b || text[at + i + 1] != what[i + 1])
                return false;
            ++i;
        } else if (ignoreCase ? FoldAscii(a) != FoldAscii(b) : a != b) {
            return false;
        }
    }
    return true;
}

// The offset of the character after the one that begins at `at`: a lead byte takes the byte after
// it, unless it is the text's last.
std::size_t NextCharacter(const Text& text, std::size_t at) {
    // A lead byte that is the text's last byte stands alone, so the walk never runs past the end.
    return at + (IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1);
}

// Byte offsets at which a character begins, walking from the first byte.
template <typename Visit> void ForEachCharacterStart(const Text& text, Visit visit) {
    for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i)) {
        if (!visit(i))
            return;
    }
}

bool IsSpaceAt(const Text& text, std::size_t at) {
    return text[at] == ' ' || text.compare(at, FullWidthSpace.size(), FullWidthSpace) == 0;
}

} // namespace

int TextLength(const Text& text) {
    return static_cast<int>(text.size());
}

int FindText(const Text& text, const Text& what, int start, bool ignoreCase) {
    return TextCursor(text).Find(what, start, ignoreCase);
}

std::size_t TextCursor::CharacterStartFrom(std::size_t offset) {
    // Character starts can only be found by walking from the first byte, so a position behind the
    // cursor restarts the walk from zero.
    if (offset < m_at)
        m_at = 0;
    while (m_at < offset && m_at < m_text.size())
        m_at = NextCharacter(m_text, m_at);
    return m_at;
}

int TextCursor::Find(const Text& what, int start, bool ignoreCase) {
    if (what.empty())
        return -1;
    // A start inside a character looks from the character after it.
    std::size_t at = CharacterStartFrom(start <= 0 ? 0 : static_cast<std::size_t>(start) - 1);
    for (; at + what.size() <= m_text.size(); at = NextCharacter(m_text, at)) {
        if (MatchesAt(m_text, at, what, ignoreCase)) {
            // Keeping the match here lets a following Find with a later start go on from it.
            m_at = at;
            return static_cast<int>(at) + 1;
        }
    }
    return -1;
}

int FindTextReverse(const Text& text, const Text& what, int start, bool ignoreCase) {
    if (what.empty())
        return -1;
    std::size_t upTo = start <= 0 ? text.size() : static_cast<std::size_t>(start) - 1;
    int found = -1;
    // The last match that begins at or before `upTo` wins, even if it runs past `upTo`; a start of
    // 0 or below searches the whole text.
    ForEachCharacterStart(text, [&](std::size_t i) {
        if (i > upTo)
            return false;
        if (MatchesAt(text, i, what, ignoreCase))
            found = static_cast<int>(i) + 1;
        return true;
    });
    return found;
}

Text ReplaceText(const Text& text, const Text& from, const Text& to, bool ignoreCase) {
    if (from.empty())
        return text;
    Text result;
    std::size_t copied = 0;
    ForEachCharacterStart(text, [&](std::size_t i) {
        // `i >= copied` skips matches that overlap one just replaced: "aaa" with "aa" replaced by
        // "b" gives "ba".
        if (i >= copied && MatchesAt(text, i, from, ignoreCase)) {
            result.append(text, copied, i - copied).append(to);
            copied = i + from.size();
        }
        return true;
    });
    return result.append(text, copied);
}

std::vector<Text> SplitText(const Text& text, const Text& separator) {
    std::vector<Text> pieces;
    if (text.empty())
        return pieces;
    if (separator.empty())
        return {text};
    TextCursor cursor(text);
    int from = 1;
    // "a,,b" split at "," gives "a", "" and "b"; a trailing separator adds no empty last piece, so
    // "a," gives only "a".
    for (int at; (at = cursor.Find(separator, from)) != -1; from = at + TextLength(separator))
        pieces.push_back(MidText(text, from, at - from));
    if (from <= TextLength(text))
        pieces.push_back(MidText(text, from, TextLength(text) - from + 1));
    return pieces;
}

Text TrimSpaces(const Text& text) {
    std::vector<std::size_t> starts;
    ForEachCharacterStart(text, [&](std::size_t i) {
        starts.push_back(i);
        return true;
    });
    starts.push_back(text.size());
    // `starts` holds one entry more than there are characters, so starts[last] is always a valid
    // end; an all-space text gives an empty result.
    std::size_t first = 0, last = starts.size() - 1; // characters [first, last)
    while (first < last && IsSpaceAt(text, starts[first]))
        ++first;
    while (last > first && IsSpaceAt(text, starts[last - 1]))
        --last;
    return text.substr(starts[first], starts[last] - starts[first]);
}

Text RemoveAllSpaces(const Text& text) {
    Text result;
    ForEachCharacterStart(text, [&](std::size_t i) {
        if (!IsSpaceAt(text, i))
            result.append(text, i, IsLeadByte(text[i]) ? 2 : 1);
        return true;
    });
    return result;
}

Text ToLower(const Text& text) {
    Text result = text;
    ForEachCharacterStart(result, [&](std::size_t i) {
        // Only bytes that begin a character are folded, so a trail byte in the 'A' to 'Z' range is
        // kept.
        result[i] = static_cast<char>(FoldAscii(result[i]));
        return true;
    });
    return result;
}

Text LeftText(const Text& text, int count) {
    // Counts are in bytes and may cut a two-byte character in half; a count past the end takes the
    // rest.
    return count <= 0 ? Text() : text.substr(0, count);
}

Text RightText(const Text& text, int count) {
    if (count <= 0)
        return Text();
    std::size_t n = static_cast<std::size_t>(count);
    return n >= text.size() ? text : text.substr(text.size() - n);
}

Text MidText(const Text& text, int position, int count) {
    if (count <= 0 || position > TextLength(text))
        return Text();
    // A position of 0 or below reads from the first byte.
    std::size_t from = position <= 0 ? 0 : static_cast<std::size_t>(position) - 1;
    return text.substr(from, static_cast<std::size_t>(count));
}

int ToInt(const Text& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpaceAt(text, i))
        i += text[i] == ' ' ? 1 : FullWidthSpace.size();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The value is held at INT_MAX + 1, so "-2147483648" gives INT_MIN while "2147483648"
        // gives INT_MAX; reading stops at the first non-digit, so "12ab" gives 12 and text without
        // digits gives 0.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

Text ToText(long long number) {
    return std::to_string(number);
}

Text ToText(double number) {
    // Whole numbers below 1e18 in size print without a decimal point: 3.0 gives "3", 0.1 gives
    // "0.1".
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e18)
        return std::to_string(static_cast<long long>(number));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    return buffer;
}

Text BytesToText(const Bytes& bytes) {
    // The bytes up to the first zero byte, or all of them when there is none.
    return bytes.substr(0, bytes.find('\0'));
}

double RoundNumber(double number, int decimals) {
    // Halves round away from zero: 1.25 to one decimal is round(12.5) = 13, giving 1.3; decimals
    // of -2 turn 1234 into 1200.
    double scale = std::pow(10.0, decimals);
    return std::round(number * scale) / scale;
}

} // namespace platform
