#pragma once

// Decodes the \uXXXX escapes of the hero names in the game site's weekly-free script with the script
// engine's unescape. The text is read as the body of a single-quoted string literal (its escapes take
// effect) and handed to the engine as a value.

#include "platform/text/text.h"

namespace web {

using platform::Text;

// The decoded text (GBK); the empty text where the literal would not compile (a lone line end inside,
// a backslash at the very end, a malformed \x escape) or the engine fails.
Text JsUnescape(const Text& text);

} // namespace web
