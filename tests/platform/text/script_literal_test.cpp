/*
 * Checks ScriptStringLiteralValue, which reads the body of a script string literal given without
 * its quotes, against a table of bodies and their values, with nullopt where the body is no valid
 * literal. Each row also goes through ScriptEngine's eval with the body wrapped in apostrophes, so
 * the function and the engine must agree on every row. A separate test shows that an apostrophe
 * inside a body is kept as a character.
 */
#include "platform/text/script_engine.h"
#include "platform/text/script_literal.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using namespace platform;

namespace {

// value is nullopt for a body that must be rejected; name also becomes the test instance's name,
// so it has to be a plain identifier.
struct LiteralCase {
    const char* name;
    std::u16string body;
    std::optional<std::u16string> value;
};

// GoogleTest prints a parameter through this overload in failure messages, so a row shows as its
// name instead of its raw code units.
void PrintTo(const LiteralCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptLiteralTest : public testing::TestWithParam<LiteralCase> {};

TEST_P(ScriptLiteralTest, ReadsTheLiteralAsTheEnginesCompilerDoes) {
    const LiteralCase& c = GetParam();
    EXPECT_EQ(ScriptStringLiteralValue(c.body), c.value);
    // The engine's own reading of the same literal, built from this trusted table, agrees.
    ScriptEngine engine;
    EXPECT_EQ(engine.Call("eval", u"'" + c.body + u"'"), c.value);
}

// In the octal row, \0000 reads three digits and leaves a plain 0; \400 would pass 255, so only
// \40 is read, 32 or 0x20, then 0; \378 stops at the 8, which is no octal digit, giving \37 = 31 =
// 0x1F and then 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLiteralTest,
    testing::Values(
        LiteralCase{"Plain", u"abc 中文", u"abc 中文"}, LiteralCase{"Empty", u"", u""},
        LiteralCase{"SingleEscapes", u"\\b\\f\\n\\r\\t\\v", u"\b\f\n\r\t\v"},
        LiteralCase{"OtherCharactersStandForThemselves", u"\\a\\/\\\\\\\"\\8\\9\\中", u"a/\\\"89中"},
        LiteralCase{"HexEscape", u"\\x41\\x4e", u"AN"},
        LiteralCase{"UnicodeEscape", u"\\u4e2d\\u{41}\\u{0000000000041}", u"中AA"},
        LiteralCase{"UnicodeEscapeBeyondThePlane", u"\\u{1F600}\\u{D800}", u"\U0001F600\xD800"},
        LiteralCase{"OctalEscapes", u"\\0\\12\\101\\377", std::u16string(u"\0\nA\xFF", 4)},
        LiteralCase{"OctalEscapesStopAtThreeDigitsOrAByte", u"\\0000\\400\\378\\08",
                    std::u16string(u"\0"
                                   u"0"
                                   u"\x20"
                                   u"0"
                                   u"\x1F"
                                   u"8"
                                   u"\0"
                                   u"8",
                                   8)},
        LiteralCase{"ContinuedLines", u"a\\\nb\\\r\nc\\\rd\\\u2028e", u"abcde"},
        LiteralCase{"Zero", std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
        LiteralCase{"LineFeed", u"a\nb", std::nullopt}, LiteralCase{"CarriageReturn", u"a\rb", std::nullopt},
        LiteralCase{"LineSeparator", u"a\u2028b", std::nullopt},
        LiteralCase{"TrailingBackslash", u"abc\\", std::nullopt},
        LiteralCase{"ShortHexEscape", u"\\x4", std::nullopt},
        LiteralCase{"NoHexDigits", u"\\xZZ", std::nullopt},
        LiteralCase{"ShortUnicodeEscape", u"\\u004", std::nullopt},
        LiteralCase{"EmptyBraces", u"\\u{}", std::nullopt}, LiteralCase{"OpenBrace", u"\\u{41", std::nullopt},
        LiteralCase{"BeyondUnicode", u"\\u{110000}", std::nullopt}),
    [](const testing::TestParamInfo<LiteralCase>& param) { return param.param.name; });

// An apostrophe would end a real literal; here it is a character, so no text can reach past the value.
TEST(ScriptLiteral, AnApostropheIsACharacter) {
    // Only the function is checked here: wrapped in apostrophes, this body would end the literal
    // early for the engine.
    EXPECT_EQ(ScriptStringLiteralValue(u"';throw 1;//"), u"';throw 1;//");
}

} // namespace
