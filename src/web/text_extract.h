#pragma once

// Every value the program reads out of a downloaded page, a header, a URL or a script is the text
// between a fixed start marker and a fixed end marker.

#include "platform/text/text.h"

#include <vector>

namespace web {

using platform::Text;

// In a marker, "#引号" stands for a double quote.
inline const Text QuotePlaceholder = "#引号";

// The text between the first start marker at or after `startPosition` and the next end marker;
// empty when either is missing. ASCII case is ignored unless `caseSensitive`.
Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker, int startPosition = 0,
                 bool caseSensitive = false);

// The same with the opposite default: case is respected unless `ignoreCase`.
Text TextBetweenCaseSensitive(const Text& text, const Text& startMarker, const Text& endMarker,
                              int startPosition = 0, bool ignoreCase = false);

struct CollectOptions {
    bool caseSensitive = false;
    int maxLength = 0; // 0: no limit
    Text prefix;
    Text suffix;
    bool includeStart = false;
    bool includeEnd = false;
    int startPosition = 0;
};

// Every trimmed text between the two markers, scanning from one item to the next (the end marker of
// one item may start the next), into `list`, which is emptied first. The scan stops at a missing
// marker, an empty item or an item longer than maxLength. The result is the number of items.
int CollectAllBetween(const Text& text, const Text& startMarker, const Text& endMarker,
                      std::vector<Text>& list, const CollectOptions& options = {});

// The raw string value of `key` in a JSON text: the bytes after "key":" up to the next quote.
Text JsonValue(const Text& text, const Text& key);

} // namespace web
