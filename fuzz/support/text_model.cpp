/*
 * Plain search routines over byte texts where a byte of 0x80 or above starts a two-byte character.
 * Positions are 1-based and -1 means no match. ModelFind is the base that ModelReplace, ModelSplit
 * and ModelBetween call in turn, each time from just past the previous match.
 */
#include "support/text_model.h"

namespace fuzz {
namespace {

// Example: "a\xB0\xA1b" gives true, true, false, true. A final lead byte steps past the end and
// ends the loop.
std::vector<bool> CharacterStarts(const Text& text) {
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1)
        starts[i] = true;
    return starts;
}

unsigned char Folded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool MatchesAt(const Text& text, std::size_t at, const Text& what, const std::vector<bool>& whatStarts,
               bool ignoreCase) {
    for (std::size_t k = 0; k < what.size(); ++k) {
        const unsigned char a = text[at + k], b = what[k];
        // A byte of `what` that is a trail byte or beyond ASCII is compared exactly, never folded.
        const bool folds = ignoreCase && whatStarts[k] && b < 0x80;
        if (folds ? Folded(a) != Folded(b) : a != b)
            return false;
    }
    return true;
}

} // namespace

int ModelFind(const Text& text, const Text& what, int start, bool ignoreCase) {
    if (what.empty())
        return -1;
    const std::vector<bool> starts = CharacterStarts(text);
    const std::vector<bool> whatStarts = CharacterStarts(what);
    // A start of 0 or less searches from the first byte. Example: "abab", "b", start 3 begins at
    // index 2 and returns 4.
    for (std::size_t at = start <= 0 ? 0 : static_cast<std::size_t>(start) - 1;
         at + what.size() <= text.size(); ++at) {
        if (starts[at] && MatchesAt(text, at, what, whatStarts, ignoreCase))
            return static_cast<int>(at) + 1;
    }
    return -1;
}

int ModelFindReverse(const Text& text, const Text& what, int start, bool ignoreCase) {
    if (what.empty())
        return -1;
    const std::vector<bool> starts = CharacterStarts(text);
    const std::vector<bool> whatStarts = CharacterStarts(what);
    int found = -1;
    for (std::size_t at = 0; at + what.size() <= text.size(); ++at) {
        // Any match beginning after the 1-based `start` is not taken, so the last one kept begins
        // at or before it.
        if (start > 0 && at + 1 > static_cast<std::size_t>(start))
            break;
        if (starts[at] && MatchesAt(text, at, what, whatStarts, ignoreCase))
            found = static_cast<int>(at) + 1;
    }
    return found;
}

Text ModelReplace(const Text& text, const Text& from, const Text& to, bool ignoreCase) {
    Text result;
    // The 1-based position of the first byte not yet copied; each step skips past the whole match,
    // so matches never overlap.
    int copied = 1;
    for (int at; (at = ModelFind(text, from, copied, ignoreCase)) != -1;
         copied = at + static_cast<int>(from.size()))
        result += text.substr(copied - 1, at - copied) + to;
    return result + text.substr(copied - 1);
}

std::vector<Text> ModelSplit(const Text& text, const Text& separator) {
    if (text.empty())
        return {};
    if (separator.empty())
        return {text};
    std::vector<Text> pieces;
    int from = 1;
    for (int at; (at = ModelFind(text, separator, from, false)) != -1;
         from = at + static_cast<int>(separator.size()))
        pieces.push_back(text.substr(from - 1, at - from));
    // "a;b;" gives only "a" and "b", but "a;;b" keeps an empty piece between.
    if (from <= static_cast<int>(text.size()))
        pieces.push_back(text.substr(from - 1));
    return pieces;
}

Text ModelBetween(const Text& text, const Text& start, const Text& end, int position, bool ignoreCase) {
    int p = ModelFind(text, start, position, ignoreCase);
    if (p == -1)
        return Text();
    // The end marker is searched only after the whole start marker, so the two never overlap.
    p += static_cast<int>(start.size());
    const int q = ModelFind(text, end, p, ignoreCase);
    return q == -1 ? Text() : text.substr(p - 1, q - p);
}

} // namespace fuzz
