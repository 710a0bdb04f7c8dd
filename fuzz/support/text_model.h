#pragma once

// The runtime's text search as the texts' rules state it, written the plainest way and sharing no
// code with the program: the fuzz targets hold the program's searches and the routines built on them
// to it. A text's characters are found by walking it from its first byte (a byte of 0x80 or above
// takes the byte after it, unless it is the last); a match begins where a character begins, so a
// trail byte never starts one; ignoring case folds only the ASCII letters that begin a character of
// what is looked for.

#include <string>
#include <vector>

namespace fuzz {

using Text = std::string;

int ModelFind(const Text& text, const Text& what, int start, bool ignoreCase);
// The last match that begins at or before `start` (0 or less: anywhere).
int ModelFindReverse(const Text& text, const Text& what, int start, bool ignoreCase);
// Every match of `from`, from the first byte on and without overlaps, replaced by `to`.
Text ModelReplace(const Text& text, const Text& from, const Text& to, bool ignoreCase);
// The pieces between separators; none for an empty text, and none after the last separator.
std::vector<Text> ModelSplit(const Text& text, const Text& separator);
// The text between the first `start` at or after `position` and the next `end`; empty when either
// is missing.
Text ModelBetween(const Text& text, const Text& start, const Text& end, int position, bool ignoreCase);

} // namespace fuzz
