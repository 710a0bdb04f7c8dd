#include "web/js_unescape.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace web;

namespace {

struct UnescapeCase {
    const char* name;
    Text text;
    Text expected;
};

// Lets gtest show a failing case by its name instead of its raw bytes.
void PrintTo(const UnescapeCase& c, std::ostream* out) {
    *out << c.name;
}

// Both begin with byte 0x80, then an apostrophe and script text; each serves as input and as
// expected output.
const Text Injection = "\x80';return String.fromCharCode(80,87,78);}//";
const Text EndlessLoop = "\x80';for(;;){}";

class JsUnescapeTest : public testing::TestWithParam<UnescapeCase> {};

TEST_P(JsUnescapeTest, DecodesAsTheScriptEngineDoes) {
    EXPECT_EQ(JsUnescape(GetParam().text), GetParam().expected);
}

// The lambda at the end names each test after its case. The names must therefore be unique and
// contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsUnescapeTest,
    testing::Values(UnescapeCase{"ChineseEscapes", "\\u6d4b\\u8bd5 \\u82f1\\u96c4", "测试 英雄"},
                    UnescapeCase{"PlainTextUnchanged", "The Test Hero (2)", "The Test Hero (2)"},
                    // The second character's trail byte equals "\": it is no escape.
                    UnescapeCase{"GbkUnchanged", "中文\x81\x5C", "中文\x81\x5C"},
                    UnescapeCase{"Apostrophe", "O'Neil", "O'Neil"},
                    UnescapeCase{"RightQuotationMarkBecomesApostrophe", "O’Neil", "O'Neil"},
                    UnescapeCase{"LineEnd", "a\r\nb", "a\r\nb"},
                    UnescapeCase{"PlaceholderBecomesLineEnd", "a{$}b", "a\r\nb"},
                    UnescapeCase{"PercentEscape", "%41%u4e2d", "A中"},
                    UnescapeCase{"LonePercentStays", "100% %zz", "100% %zz"},
                    UnescapeCase{"LiteralEscapes", "a\\/b\\\\c\\x41\\n", "a/b\\cA\n"},
                    UnescapeCase{"CapitalUIsNoEscape", "\\U0041", "U0041"},
                    UnescapeCase{"LoneLineFeedBreaksTheScript", "a\nb", ""},
                    UnescapeCase{"LoneCarriageReturnInsideBreaksTheScript", "a\rb", ""},
                    UnescapeCase{"LeadingLoneCarriageReturnDropped", "\r\\u4e2d", "中"},
                    UnescapeCase{"TrailingBackslashBreaksTheScript", "abc\\", ""},
                    UnescapeCase{"Empty", "", ""},
                    // A byte of 0x80 or above keeps the apostrophe after it from being swapped out (the
                    // pair counts as one character); the apostrophe must stay text all the same.
                    UnescapeCase{"ApostropheAfterAHighByteRunsNothing", Injection, Injection},
                    UnescapeCase{"EndlessLoopAfterAHighByteRunsNothing", EndlessLoop, EndlessLoop},
                    UnescapeCase{"ApostrophesAroundAHighByte", "'\x80'77", "'\x80'77"}),
    [](const testing::TestParamInfo<UnescapeCase>& param) { return param.param.name; });

} // namespace
