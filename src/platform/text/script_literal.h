#pragma once

// The value that the script engine's compiler gives a single-quoted string literal, worked out
// without compiling anything, so that a text bound for the engine goes in as a value and never as
// script source. The escapes are read as the engine reads them: \b \f \n \r \t \v, \xHH, \uHHHH and
// \u{H...}, octal escapes of up to three digits (at most \377), a backslash before a line end joins
// the lines, and a backslash before any other character gives that character.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of the literal with this body, as UTF-16 code units; nullopt where the literal would not
// compile: a line end (LF, CR, U+2028, U+2029) in the body, a \x or \u escape without its digits, or a
// backslash at the very end, which would escape the closing quote. An apostrophe is a character like
// any other: nothing in the body can end the literal early.
std::optional<std::u16string> ScriptStringLiteralValue(std::u16string_view body);

} // namespace platform
