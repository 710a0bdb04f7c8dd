/*
 * Copies the u8 view's code units unchanged into a std::string.
 */
#include "support/utf8_literal.h"

namespace test {

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

} // namespace test
