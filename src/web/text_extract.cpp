/*
 * Pulls values out of text by locating a start marker and the next end marker after it. Single
 * lookups go through Between, which turns the quote placeholder into a real double quote first.
 * The all-items scan walks one cursor forward and uses its markers exactly as given.
 */
#include "web/text_extract.h"

namespace web {
namespace {

using namespace platform;

Text WithQuotes(const Text& marker) {
    return ReplaceText(marker, QuotePlaceholder, "\"");
}

// The end is searched only after the whole start marker. For example, text a="x" with start "=#引号"
// and end "#引号" searches for =" and then ", and gives x.
Text Between(const Text& text, const Text& startMarker, const Text& endMarker, int startPosition,
             bool ignoreCase) {
    Text start = WithQuotes(startMarker);
    Text end = WithQuotes(endMarker);
    int p = FindText(text, start, startPosition, ignoreCase);
    if (p == -1)
        return Text();
    p += TextLength(start);
    int q = FindText(text, end, p, ignoreCase);
    if (q == -1)
        return Text();
    return MidText(text, p, q - p);
}

// Appends one item after another; each next item is looked for from the end marker of the one
// before, so that marker may also start it.
void CollectFrom(const Text& text, const Text& startMarker, const Text& endMarker, std::vector<Text>& list,
                 const CollectOptions& options) {
    bool ignoreCase = !options.caseSensitive;
    // Every search starts at or after the one before, so one cursor walks the text once.
    TextCursor cursor(text);
    for (int from = options.startPosition;;) {
        int p = cursor.Find(startMarker, from, ignoreCase);
        if (p == -1)
            return;
        int itemStart = p + TextLength(startMarker);
        int q = cursor.Find(endMarker, itemStart, ignoreCase);
        if (q == -1)
            return;
        // Trimming happens before the checks, and an empty or over-long item ends the whole scan
        // instead of being skipped. With "[" and "]" over "[a][][b]", the result is just "a",
        // because the empty second item stops the scan before "b".
        Text item = TrimSpaces(MidText(text, itemStart, q - itemStart));
        if (item.empty() || (options.maxLength != 0 && TextLength(item) > options.maxLength))
            return;
        // The prefix and suffix are added after the length check, so maxLength limits only the
        // trimmed text; with includeStart the start marker goes before the prefix.
        item = options.prefix + item + options.suffix;
        if (options.includeStart)
            item = startMarker + item;
        if (options.includeEnd)
            item += endMarker;
        list.push_back(item);
        // The next search starts at the end marker itself, not after it, which is what lets one
        // item's end marker also start the next.
        from = q;
    }
}

} // namespace

Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker, int startPosition,
                 bool caseSensitive) {
    return Between(text, startMarker, endMarker, startPosition, !caseSensitive);
}

Text TextBetweenCaseSensitive(const Text& text, const Text& startMarker, const Text& endMarker,
                              int startPosition, bool ignoreCase) {
    return Between(text, startMarker, endMarker, startPosition, ignoreCase);
}

int CollectAllBetween(const Text& text, const Text& startMarker, const Text& endMarker,
                      std::vector<Text>& list, const CollectOptions& options) {
    list.clear();
    CollectFrom(text, startMarker, endMarker, list, options);
    return static_cast<int>(list.size());
}

Text JsonValue(const Text& text, const Text& key) {
    // The value must follow "key":" with no spaces around the colon, and it ends at the first
    // double quote after that.
    return TextBetween(text, "\"" + key + "\":\"", "\"");
}

} // namespace web
