/*
 * Tests the text helpers on GBK-style byte strings, where a byte of 0x80 or more leads a two-byte
 * character whose trail may equal an ASCII byte. Searching, replacing, splitting and trimming must
 * match only where a character begins, so a trail byte equal to a backslash, an at sign, a bar or
 * a letter is never taken for one. Positions are 1-based with -1 for no match; the last tests
 * cover byte-counted slicing, number reading and printing, and rounding.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// "中" in GBK is D6 D0. The others are double-byte characters whose trail byte equals an ASCII byte
// that the program searches for: the backslash, "@" and the bar.
const Text Zhong = "\xD6\xD0";
const Text TrailBackslash = "\x81\x5C";
const Text TrailAt = "\x88\x40";
const Text TrailBar = "\xC5\x7C";

// start and expected are 1-based byte positions; a start of 0 or below means the first byte, and
// expected is -1 when nothing matches.
struct FindCase {
    const char* name;
    Text text;
    Text what;
    int start;
    bool ignoreCase;
    int expected;
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.name;
}

class FindTextTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, FindsWhereACharacterBegins) {
    const FindCase& c = GetParam();
    EXPECT_EQ(FindText(c.text, c.what, c.start, c.ignoreCase), c.expected);
}

// In TrailByteEqualToABackslash the bytes are a, 0x81, 0x5C, a backslash and x: the 0x5C at 3 is a
// trail, so the match is the backslash at 4. In StartOnATrailByte, start 2 is inside the first
// character, so the search moves to 3, where a lone 0xD0 leads a character whose trail is the a.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextTest,
    testing::Values(FindCase{"First", "abcabc", "bc", 1, false, 2},
                    FindCase{"FromALaterStart", "abcabc", "bc", 3, false, 5},
                    FindCase{"StartZeroMeansTheFirstByte", "abc", "a", 0, false, 1},
                    FindCase{"NegativeStartMeansTheFirstByte", "abc", "a", -5, false, 1},
                    FindCase{"StartBeyondTheEnd", "abc", "a", 4, false, -1},
                    FindCase{"Missing", "abc", "d", 1, false, -1},
                    FindCase{"EmptyNeedle", "abc", "", 1, false, -1},
                    FindCase{"EmptyText", "", "a", 1, false, -1},
                    FindCase{"CaseRespected", "ABC", "b", 1, false, -1},
                    FindCase{"CaseIgnored", "ABC", "b", 1, true, 2},
                    FindCase{"NeedleLongerThanText", "ab", "abc", 1, false, -1},
                    FindCase{"TrailByteEqualToABackslash", "a" + TrailBackslash + "\\x", "\\", 1, false, 4},
                    FindCase{"TrailByteEqualToAnAt", TrailAt + "@", "@", 1, false, 3},
                    FindCase{"TrailByteEqualToABar", TrailBar + "||", "||", 1, false, 3},
                    FindCase{"DoubleByteNeedle", "a" + Zhong + "b", Zhong, 1, false, 2},
                    // A start inside a character steps to the next character.
                    FindCase{"StartOnATrailByte", Zhong + "\xD0" + "a", "\xD0", 2, false, 3},
                    FindCase{"NoFoldingBeyondAToZ", "\xC0", "\xE0", 1, true, -1},
                    FindCase{"FoldingLeavesDoubleByteTrailBytesAlone", "\xB0\x41", "\xB0\x61", 1, true, -1}),
    [](const testing::TestParamInfo<FindCase>& param) { return param.param.name; });

// Without a start the whole text is searched from its end; a start of 3 leaves out the colon at 4
// and gives the one at 2. In the fourth line the only 0x5C is a trail byte, so nothing is found.
TEST(FindTextReverse, FindsTheLastOccurrenceAtACharacterStart) {
    EXPECT_EQ(FindTextReverse("a:b:c", ":"), 4);
    EXPECT_EQ(FindTextReverse("a:b:c", ":", 3), 2);
    EXPECT_EQ(FindTextReverse("abc", ":"), -1);
    EXPECT_EQ(FindTextReverse(TrailBackslash + "x", "\\"), -1);
    EXPECT_EQ(FindTextReverse("ABa", "a", 0, true), 3);
}

TEST(ReplaceText, ReplacesEveryOccurrenceWithoutOverlap) {
    EXPECT_EQ(ReplaceText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceText("a\r\nb\r\n", "\r\n", "{$}"), "a{$}b{$}");
    EXPECT_EQ(ReplaceText("AbA", "a", "x"), "AbA");
    EXPECT_EQ(ReplaceText("AbA", "a", "x", true), "xbx");
    EXPECT_EQ(ReplaceText(TrailBackslash + "u", "\\u", "%u"), TrailBackslash + "u");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
}

// An empty text gives no pieces and a separator at the end adds no empty last piece, while empty
// pieces between separators stay; a bar that is a trail byte stays inside its piece.
TEST(SplitText, KeepsInnerEmptyPiecesAndDropsATrailingOne) {
    using Pieces = std::vector<Text>;
    EXPECT_EQ(SplitText("", ";"), Pieces{});
    EXPECT_EQ(SplitText("a", ";"), Pieces{"a"});
    EXPECT_EQ(SplitText("a;b", ";"), (Pieces{"a", "b"}));
    EXPECT_EQ(SplitText("a;", ";"), Pieces{"a"});
    EXPECT_EQ(SplitText(";a;;b", ";"), (Pieces{"", "a", "", "b"}));
    EXPECT_EQ(SplitText("x  sep y", "  sep "), (Pieces{"x", "y"}));
    EXPECT_EQ(SplitText("x  sep ", "  sep "), Pieces{"x"});
    EXPECT_EQ(SplitText(TrailBar + "|a", "|"), (Pieces{TrailBar, "a"}));
}

// Only the ASCII space and FullWidthSpace are taken; tabs, CR and LF stay.
TEST(TrimSpaces, TakesHalfAndFullWidthSpacesOnly) {
    const Text full(FullWidthSpace);
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces(full + " a" + full), "a");
    EXPECT_EQ(TrimSpaces("\ta\r\n"), "\ta\r\n");
    EXPECT_EQ(TrimSpaces("   "), "");
    // The last two bytes look like a full-width space but are the trail of one character and the lead
    // of the next: "\xB0\xA1" + "\xA1..." must not lose bytes.
    EXPECT_EQ(TrimSpaces("\xB0\xA1\xA1\xB0"), "\xB0\xA1\xA1\xB0");
    EXPECT_EQ(RemoveAllSpaces(" a " + full + "b "), "ab");
    EXPECT_EQ(RemoveAllSpaces("a\tb"), "a\tb");
}

TEST(ToLower, FoldsAsciiCapitalsOnly) {
    EXPECT_EQ(ToLower("HTTP://Host.Name"), "http://host.name");
    EXPECT_EQ(ToLower("\xB0\x41Z"), "\xB0\x41z"); // the trail byte 0x41 is not an A
}

// Lengths count bytes; MidText starts at a 1-based byte, so (abcdef, 2, 3) gives bcd, and counts
// past the end are clamped to what is there.
TEST(LeftRightMid, CountsBytesAndClamp) {
    EXPECT_EQ(LeftText("abc", 2), "ab");
    EXPECT_EQ(LeftText("abc", 0), "");
    EXPECT_EQ(LeftText("abc", -1), "");
    EXPECT_EQ(LeftText("abc", 9), "abc");
    EXPECT_EQ(RightText("abc", 2), "bc");
    EXPECT_EQ(RightText("abc", 0), "");
    EXPECT_EQ(RightText("abc", 9), "abc");
    EXPECT_EQ(MidText("abcdef", 2, 3), "bcd");
    EXPECT_EQ(MidText("abc", 3, 9), "c");
    EXPECT_EQ(MidText("abc", 4, 1), "");
    EXPECT_EQ(MidText("abc", 1, 0), "");
}

// Leading spaces are skipped, reading stops at the first non-digit, and values beyond int are
// clamped to its limits, 2147483647 and -2147483648.
TEST(ToInt, ReadsTheLeadingNumber) {
    EXPECT_EQ(ToInt("42"), 42);
    EXPECT_EQ(ToInt(" 6||"), 6);
    EXPECT_EQ(ToInt("-3x"), -3);
    EXPECT_EQ(ToInt("x3"), 0);
    EXPECT_EQ(ToInt(""), 0);
    EXPECT_EQ(ToInt("99999999999"), 2147483647);
    EXPECT_EQ(ToInt("-99999999999"), -2147483647 - 1);
}

// A double with no fraction prints like an integer; BytesToText stops at the first zero byte.
TEST(ToText, WholeNumbersHaveNoDecimalPoint) {
    EXPECT_EQ(ToText(123LL), "123");
    EXPECT_EQ(ToText(57.0), "57");
    EXPECT_EQ(ToText(-2.0), "-2");
    EXPECT_EQ(ToText(0.5), "0.5");
    EXPECT_EQ(BytesToText(std::string("ab\0cd", 5)), "ab");
}

// Halves go away from zero, so 2.5 gives 3 where rounding to even would give 2; 1.25 is exact in
// binary and gives 1.3 at one decimal.
TEST(RoundNumber, RoundsHalfAwayFromZero) {
    EXPECT_EQ(RoundNumber(1.5), 2);
    EXPECT_EQ(RoundNumber(2.5), 3);
    EXPECT_EQ(RoundNumber(-1.5), -2);
    EXPECT_EQ(RoundNumber(12.5), 13);
    EXPECT_EQ(RoundNumber(49.462890625), 49);
    EXPECT_EQ(RoundNumber(1.25, 1), 1.3);
}

} // namespace
