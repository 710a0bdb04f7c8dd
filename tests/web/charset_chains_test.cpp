#include "web/charset_chains.h"

#include "support/utf8_literal.h"

#include <gtest/gtest.h>

using namespace web;
using test::Utf8;

namespace {

struct Chain {
    const char* name;
    Text (*convert)(const Bytes&);
};

// The two chains give the same text for the same input; they differ only in composing combining
// marks, which the byte chain alone does (OnlyTheByteChainComposesCombiningMarks).
const Chain Chains[] = {{"bytes", Utf8ToGbk}, {"text", [](const Bytes& b) { return Utf8TextToGbk(b); }}};

TEST(CharsetChains, ConvertUtf8ToGbk) {
    struct Case {
        std::string utf8;
        Text gbk;
    };
    const Case cases[] = {
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"}, // 中文
        {Utf8(u8"数据库更新成功！"), "数据库更新成功！"},
        {"plain ascii\r\n", "plain ascii\r\n"},
        {"", ""},
        {std::string("ab\0cd", 5), "ab"}, // a zero byte ends the text
        {Utf8(u8"’"), "’"},
    };
    for (const Chain& chain : Chains) {
        for (const Case& c : cases)
            EXPECT_EQ(chain.convert(c.utf8), c.gbk) << chain.name << ": " << c.utf8;
    }
}

TEST(CharsetChains, InvalidInputDoesNotStopTheConversion) {
    for (const Chain& chain : Chains) {
        Text result = chain.convert("a\xFF" "b" + Utf8(u8"😀") + "c");
        EXPECT_EQ(result.front(), 'a') << chain.name;
        EXPECT_EQ(result.back(), 'c') << chain.name;
        EXPECT_NE(result.find('b'), Text::npos) << chain.name;
    }
}

TEST(CharsetChains, OnlyTheByteChainComposesCombiningMarks) {
    // "e" followed by a combining acute accent: precomposed it is é, which GBK holds (A8 A6).
    const std::string decomposed = "e\xCC\x81";
    EXPECT_EQ(Utf8ToGbk(decomposed), "\xA8\xA6");
    EXPECT_NE(Utf8TextToGbk(decomposed), "\xA8\xA6");
    EXPECT_EQ(Utf8TextToGbk(decomposed).front(), 'e');
}

TEST(CharsetChains, ALoneSurrogateSpoilsOnlyItself) {
    EXPECT_EQ(WideToGbkText(std::string("\x00\xD8x\0", 4)), "?x");
    EXPECT_EQ(WideToGbkText(std::string("\x00\xDCx\0", 4)), "?x");
}

TEST(CharsetChains, WideSteps) {
    EXPECT_EQ(Utf8ToWide("A\xE4\xB8\xAD"), std::string("A\0\x2D\x4E", 4));
    EXPECT_EQ(Utf8ToWide(""), "");
    EXPECT_EQ(TextToWide("A"), std::string("A\0\0\0", 4)); // ends with a NUL unit
    EXPECT_EQ(TextToWide(""), "");
    // A trailing odd byte is ignored; the text ends at the first NUL unit.
    EXPECT_EQ(WideToGbkText(std::string("A\0\x2D\x4E\x42", 5)), "A\xD6\xD0");
    EXPECT_EQ(WideToText(std::string("A\0\0\0B\0", 6), 936), "A");
}

} // namespace
