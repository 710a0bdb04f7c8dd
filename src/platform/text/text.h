#pragma once

// The runtime's text operations. A Text is a run of GBK bytes; lengths and positions count bytes,
// positions are 1-based and a search that finds nothing gives -1. Searches step over a double-byte
// character (a byte of 0x80 or above with the byte after it) as one unit, so a match only ever
// begins where a character begins. Ignoring case folds the ASCII letters A to Z and nothing else.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Text = std::string;  // GBK bytes; an empty text and a missing one are the same value
using Bytes = std::string; // a length-counted block of bytes

// The full-width space of GBK.
inline constexpr std::string_view FullWidthSpace = "\xA1\xA1";

int TextLength(const Text& text);

// Position of the first occurrence of `what` that begins at or after `start` (0 or less: the first
// byte), or -1. An empty `what` is never found.
int FindText(const Text& text, const Text& what, int start = 1, bool ignoreCase = false);

// A series of searches in one text, each from where the one before left off or later. Where a
// character begins can only be told by walking from the first byte; the cursor keeps the last
// character start it reached and walks on from there, so a series that moves forward walks the text
// once in all. A search from an earlier position walks again from the first byte. The text must
// outlive the cursor unchanged.
class TextCursor {
  public:
    explicit TextCursor(const Text& text) : m_text(text) {}

    // FindText(text, what, start, ignoreCase), byte for byte.
    int Find(const Text& what, int start = 1, bool ignoreCase = false);

  private:
    // The first character start at or after byte offset `offset`; the text's length when there is none.
    std::size_t CharacterStartFrom(std::size_t offset);

    const Text& m_text;
    std::size_t m_at = 0; // a character start the walk has reached, or the text's length
};

// Position of the last occurrence of `what` that begins at or before `start` (0 or less: anywhere),
// or -1.
int FindTextReverse(const Text& text, const Text& what, int start = 0, bool ignoreCase = false);

// Every occurrence of `from`, searched from the first byte and without overlaps, replaced by `to`.
Text ReplaceText(const Text& text, const Text& from, const Text& to, bool ignoreCase = false);

// The pieces between separators. An empty text gives no pieces; an empty piece before the first or
// between two separators is kept; an empty piece after the last separator is dropped.
std::vector<Text> SplitText(const Text& text, const Text& separator);

// Half-width spaces and the full-width space removed at both ends; tabs and line ends stay.
Text TrimSpaces(const Text& text);
// Every half-width and full-width space removed.
Text RemoveAllSpaces(const Text& text);
Text ToLower(const Text& text);

// The first, last or middle bytes. A count of 0 or less gives the empty text; a count above the
// length gives what there is. MidText counts from a 1-based position.
Text LeftText(const Text& text, int count);
Text RightText(const Text& text, int count);
Text MidText(const Text& text, int position, int count);

// The integer at the start of the text (leading spaces skipped, an optional sign), 0 when there is
// none; values beyond 32 bits are clamped.
int ToInt(const Text& text);
// Decimal digits; a whole floating-point number has no decimal point.
Text ToText(long long number);
Text ToText(double number);
// The bytes of a byte-set up to its first zero byte, all of them when it holds none.
Text BytesToText(const Bytes& bytes);

// Half away from zero, to `decimals` places.
double RoundNumber(double number, int decimals = 0);

} // namespace platform
