#include "platform/text/text.h"

#include <gtest/gtest.h>
#include <random>

using namespace platform;

namespace {

// "中" in GBK is D6 D0; "\xD6" alone is the lead byte of it with no trail.
const Text Zhong = "\xD6\xD0";
const Text LoneZhongLead = "\xD6";

std::vector<bool> CharacterStarts(const Text& text) {
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1)
        starts[i] = true;
    return starts;
}

// The search as the texts' rules state it, with nothing carried from one search to the next: the
// characters of `text` are found by walking it from its first byte, a match begins where one of
// them begins, and only an ASCII byte that begins a character of `what` folds its case.
int ModelFind(const Text& text, const Text& what, int start, bool ignoreCase) {
    if (what.empty())
        return -1;
    const std::vector<bool> textStarts = CharacterStarts(text);
    const std::vector<bool> whatStarts = CharacterStarts(what);
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (std::size_t at = start <= 0 ? 0 : static_cast<std::size_t>(start) - 1;
         at + what.size() <= text.size(); ++at) {
        if (!textStarts[at])
            continue;
        bool same = true;
        for (std::size_t k = 0; same && k < what.size(); ++k) {
            unsigned char a = text[at + k], b = what[k];
            bool folds = ignoreCase && whatStarts[k] && b < 0x80;
            same = folds ? fold(a) == fold(b) : a == b;
        }
        if (same)
            return static_cast<int>(at) + 1;
    }
    return -1;
}

// Cases where carrying the character start forward could go wrong: each row is a series of
// searches made with one cursor, in order.
TEST(TextCursor, CarriesTheCharacterStartFromSearchToSearch) {
    struct Search {
        Text what;
        int start;
        int expected;
    };
    struct Case {
        const char* name;
        Text text;
        std::vector<Search> searches;
    };
    const Case cases[] = {
        // After a match of a lone lead byte the next position is the trail byte of that character:
        // the walk goes on from the character after it, so the trail byte is never matched.
        {"a match that ends inside a character",
         Zhong + Zhong + Zhong,
         {{LoneZhongLead, 1, 1}, {"\xD0", 2, -1}, {LoneZhongLead, 2, 3}, {LoneZhongLead, 4, 5}}},
        // The lone "\xD0" after the first character leads a character whose trail is the "b".
        {"a start on a trail byte",
         "a" + Zhong +
             "\xD0"
             "b",
         {{"a", 1, 1}, {"\xD0", 3, 4}, {"b", 4, -1}}},
        {"successive searches",
         "<a><b>" + Zhong + "<c>",
         {{"<", 1, 1}, {">", 2, 3}, {"<", 3, 4}, {">", 5, 6}, {"<", 6, 9}, {">", 10, 11}, {"<", 11, -1}}},
        {"the same start twice", "xyxy", {{"y", 2, 2}, {"y", 2, 2}, {"x", 2, 3}}},
        {"a start before the last one walks again",
         "a" + Zhong + "b" + Zhong,
         {{"b", 1, 4}, {Zhong, 1, 2}, {"\xD0", 3, -1}, {"a", 0, 1}}},
        {"a failed search, then an earlier start",
         "ab" + Zhong + "ab",
         {{"abc", 1, -1}, {"b", 2, 2}, {Zhong, 3, 3}, {"b", 4, 6}}},
        {"starts at and beyond the end", "ab", {{"b", 2, 2}, {"b", 3, -1}, {"b", 9, -1}, {"a", 0, 1}}},
        {"case folded on a carried start", "xABab", {{"x", 1, 1}, {"ab", 2, 2}, {"AB", 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextCursor cursor(c.text);
        for (const Search& s : c.searches) {
            SCOPED_TRACE(testing::Message() << "search from " << s.start);
            EXPECT_EQ(cursor.Find(s.what, s.start, true), s.expected);
            EXPECT_EQ(FindText(c.text, s.what, s.start, true), s.expected);
        }
    }
}

// Texts made of bytes that stress the character walk: ASCII letters of both cases, ASCII bytes that
// are also GBK trail bytes, and lead bytes, with `what` often cut out of the text at any byte.
class GbkishTexts {
  public:
    Text Next(std::size_t maxLength) {
        static const unsigned char bytes[] = {'a', 'A', 'b', '|', '\\', '@', 0x81, 0xA1, 0xD0, 0xD6};
        Text text(Below(maxLength + 1), '\0');
        for (char& c : text)
            c = static_cast<char>(bytes[Below(sizeof bytes)]);
        return text;
    }
    Text What(const Text& text) {
        if (text.empty() || Below(4) == 0)
            return Next(3);
        std::size_t from = Below(text.size());
        return text.substr(from, 1 + Below(std::min<std::size_t>(3, text.size() - from)));
    }
    int Start(const Text& text) { return static_cast<int>(Below(text.size() + 4)) - 1; }
    std::size_t Below(std::size_t bound) { return m_engine() % bound; }

  private:
    std::mt19937 m_engine{20240611};
};

// Every search of a cursor agrees with the model, over many generated texts: series that move
// forward as the walkers make them, series whose starts jump either way, and the split that walks
// from one separator to the next.
TEST(TextCursor, AgreesWithTheModelOverGeneratedTexts) {
    GbkishTexts generate;
    for (int round = 0; round < 3000; ++round) {
        const Text text = generate.Next(24);
        const Text what = generate.What(text);
        const bool ignoreCase = generate.Below(2) == 1;
        const bool overlapping = generate.Below(2) == 1;
        SCOPED_TRACE(testing::Message() << "round " << round);

        TextCursor forward(text);
        for (int start = generate.Start(text);;) {
            const int found = forward.Find(what, start, ignoreCase);
            ASSERT_EQ(found, ModelFind(text, what, start, ignoreCase));
            ASSERT_EQ(FindText(text, what, start, ignoreCase), found);
            if (found == -1)
                break;
            start = found + (overlapping ? 1 : TextLength(what));
        }

        TextCursor jumping(text);
        for (int search = 0; search < 6; ++search) {
            const Text other = generate.What(text);
            const int start = generate.Start(text);
            ASSERT_EQ(jumping.Find(other, start, ignoreCase), ModelFind(text, other, start, ignoreCase));
        }

        std::vector<Text> pieces;
        int from = 1;
        for (int at; (at = ModelFind(text, what, from, false)) != -1; from = at + TextLength(what))
            pieces.push_back(text.substr(from - 1, at - from));
        if (!text.empty() && from <= TextLength(text))
            pieces.push_back(text.substr(from - 1));
        ASSERT_EQ(SplitText(text, what), pieces);
    }
}

} // namespace
