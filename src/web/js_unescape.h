#pragma once

// Decodes the \uXXXX escapes of the hero names in the game site's weekly-free script by letting the
// script engine's unescape do it.

#include "platform/text/text.h"

namespace web {

using platform::Text;

// The decoded text (GBK); the empty text when the engine cannot make sense of it.
Text JsUnescape(const Text& text);

} // namespace web
