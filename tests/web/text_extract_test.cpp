#include "web/text_extract.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

using namespace web;

namespace {

// A double-byte character whose trail byte is ']' (0x5D).
const Text TrailBracket = "\x81\x5D";

TEST(TextBetween, CutsBetweenMarkers) {
    struct Case {
        Text text, start, end;
        int startPosition;
        Text expected;
    };
    const Case cases[] = {
        {"a<b>c<d>", "<", ">", 0, "b"},
        {"a<b>c<d>", "<", ">", 4, "d"},
        {"x=1;", "X=", ";", 0, "1"},                // case ignored
        {"b]a[", "[", "]", 0, ""},                  // the end marker only after the start marker
        {"ab", "a", "b", 0, ""},                    // end marker right after the start marker
        {"[ x ]", "[", "]", 0, " x "},              // not trimmed
        {"[x", "[", "]", 0, ""},                    // end marker missing
        {"", "[", "]", 0, ""},                      // empty text
        {"[x]", "[", "]", 9, ""},                   // start beyond the end
        {"[" + TrailBracket + "]", "[", "]", 0, TrailBracket}, // ']' inside a character is no marker
        {"name\":\"v\"", "name#引号:#引号", "#引号", 0, "v"},        // the quote placeholder
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBetween(c.text, c.start, c.end, c.startPosition), c.expected) << c.text;
}

TEST(TextBetween, CaseFlagsHaveOppositeDefaults) {
    EXPECT_EQ(TextBetween("x=1;", "X=", ";", 0, true), "");
    EXPECT_EQ(TextBetweenCaseSensitive("x=1;", "X=", ";"), "");
    EXPECT_EQ(TextBetweenCaseSensitive("x=1;", "X=", ";", 0, true), "1");
    EXPECT_EQ(TextBetweenCaseSensitive("版本号= 6||", "版本号=", "||"), " 6");
}

TEST(TextBetween, PlaceholderIsMatchedWithItsCaseAndOnlyInMarkers) {
    // In the text the placeholder is just text, which a marker made of it does not match.
    EXPECT_EQ(TextBetween("#引号a#引号", "#引号", "#引号"), "");
    EXPECT_EQ(TextBetween("\"a\"", "#引号", "#引号"), "a");
}

TEST(CollectAllBetween, ScansFromOneItemToTheNext) {
    struct Case {
        Text text, start, end;
        CollectOptions options;
        std::vector<Text> expected;
    };
    const Case cases[] = {
        {"<a><b><c>", "<", ">", {}, {"a", "b", "c"}},
        {"<a><><c>", "<", ">", {}, {"a"}},                       // an empty item ends the scan
        {"< a ><b>", "<", ">", {}, {"a", "b"}},                  // spaces trimmed
        {"<\ta\r\n>", "<", ">", {}, {"\ta\r\n"}},                // tabs and line ends stay
        {"a|b|c|", "|", "|", {}, {"b", "c"}},                    // the end marker starts the next item
        {"<ab><abc><d>", "<", ">", {.maxLength = 2}, {"ab"}},   // too long ends the scan
        {"< ab ><c>", "<", ">", {.maxLength = 2, .prefix = "["}, {"[ab", "[c"}}, // trimmed, then measured
        {"<a>", "<", ">", {.prefix = "[", .includeEnd = true}, {"[a>"}},
        {"<a>", "<", ">", {.prefix = "(", .suffix = ")", .includeStart = true, .includeEnd = true}, {"<(a)>"}},
        {"n=1;N=2;n=3;", "n=", ";", {}, {"1", "2", "3"}},
        {"n=1;N=2;n=3;", "n=", ";", {.caseSensitive = true}, {"1", "3"}},
        {"<a><b>", "<", ">", {.startPosition = 2}, {"b"}},
        {"no markers", "<", ">", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Text> list;
        EXPECT_EQ(CollectAllBetween(c.text, c.start, c.end, list, c.options), static_cast<int>(c.expected.size()))
            << c.text;
        EXPECT_EQ(list, c.expected) << c.text;
    }
}

TEST(CollectAllBetween, EveryScanStartsWithAnEmptyList) {
    std::vector<Text> list = {"old", "older"};
    EXPECT_EQ(CollectAllBetween("<new>", "<", ">", list), 1);
    EXPECT_EQ(list, std::vector<Text>{"new"});
    EXPECT_EQ(CollectAllBetween("nothing", "<", ">", list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(CollectAllBetween("<again>", "<", ">", list), 1);
    EXPECT_EQ(list, std::vector<Text>{"again"});
}

TEST(CollectAllBetween, ScansOnSeveralThreadsDoNotDisturbEachOther) {
    // The scan keeps no state between calls, so two scans at once each get only their own items.
    Text text;
    for (int i = 0; i < 2000; ++i)
        text += "<" + std::to_string(i) + ">";
    std::vector<Text> a, b;
    std::thread other([&] { CollectAllBetween(text, "<", ">", a); });
    CollectAllBetween(text, "<", ">", b);
    other.join();
    EXPECT_EQ(a.size(), 2000u);
    EXPECT_EQ(a, b);
}

// The scan as its steps read, every search made anew from the text's first byte.
std::vector<Text> ScanStepByStep(const Text& text, const Text& startMarker, const Text& endMarker,
                                 const CollectOptions& options) {
    std::vector<Text> items;
    for (int from = options.startPosition;;) {
        int p = platform::FindText(text, startMarker, from, !options.caseSensitive);
        int q = platform::FindText(text, endMarker, p + platform::TextLength(startMarker),
                                   !options.caseSensitive);
        if (p < 1 || q < 1)
            return items;
        int itemStart = p + platform::TextLength(startMarker);
        Text item = platform::TrimSpaces(platform::MidText(text, itemStart, q - itemStart));
        if (item.empty() || (options.maxLength != 0 && platform::TextLength(item) > options.maxLength))
            return items;
        items.push_back(item);
        from = q;
    }
}

// The scan carries its place in the text from one search to the next; over generated texts of
// markers, letters, spaces and GBK characters, with markers that end in a lone lead byte among them,
// it collects what the step-by-step scan collects.
TEST(CollectAllBetween, AgreesWithTheStepByStepScanOverGeneratedTexts) {
    const std::vector<Text> pieces = {"<", ">",        "<a>",  "ab",       "A",    "x",
                                      " ", "\xA1\xA1", "\x81", "\xD6\xD0", "\xD6", "\xD0>"};
    const std::vector<Text> startMarkers = {"<", "<a", "\xD6", "a\xD6", "\xD0", ">"};
    const std::vector<Text> endMarkers = {">", "\xD6", "\xD0>", "a", "<"};
    std::mt19937 engine(20240611);
    auto pick = [&](const std::vector<Text>& from) { return from[engine() % from.size()]; };
    std::size_t itemsSeen = 0;
    for (int round = 0; round < 5000; ++round) {
        Text text;
        for (int n = static_cast<int>(engine() % 24); n > 0; --n)
            text += pick(pieces);
        const Text start = pick(startMarkers);
        const Text end = pick(endMarkers);
        const CollectOptions options{.caseSensitive = engine() % 2 == 1,
                                     .maxLength = engine() % 4 == 0 ? static_cast<int>(engine() % 4) : 0,
                                     .startPosition = static_cast<int>(engine() % 8) - 1};
        std::vector<Text> list;
        const int count = CollectAllBetween(text, start, end, list, options);
        const std::vector<Text> expected = ScanStepByStep(text, start, end, options);
        ASSERT_EQ(list, expected) << "round " << round;
        ASSERT_EQ(count, static_cast<int>(expected.size())) << "round " << round;
        itemsSeen += list.size();
    }
    // The texts are ones the scan finds items in, not a series of empty lists.
    EXPECT_GT(itemsSeen, 1000u);
}

TEST(JsonValue, GivesTheRawStringValue) {
    const Text answer = "{\"code\":0,\"downloadurl\":\"http:\\/\\/h\\/f.zip\",\"n\":5,\"s\" : \"x\"}";
    EXPECT_EQ(JsonValue(answer, "downloadurl"), "http:\\/\\/h\\/f.zip");
    EXPECT_EQ(JsonValue(answer, "DOWNLOADURL"), "http:\\/\\/h\\/f.zip"); // case ignored
    EXPECT_EQ(JsonValue(answer, "n"), "");   // a number
    EXPECT_EQ(JsonValue(answer, "s"), "");   // spaces around the colon
    EXPECT_EQ(JsonValue(answer, "none"), "");
    EXPECT_EQ(JsonValue("{\"k\":\"a\\\"b\"}", "k"), "a\\"); // an escaped quote ends the value
}

} // namespace
