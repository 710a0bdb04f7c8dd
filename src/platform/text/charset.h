#pragma once

// Conversions between code pages and UTF-16 over iconv, for the web layer's conversion chains, the
// script engine and the registry's texts. Code pages go by their Windows numbers, as the chains name
// them: 65001 UTF-8, 936 GBK, and 0 the ANSI code page, which is GBK on the game's Chinese Windows
// and so here. UTF-16 travels as little-endian byte-sets. A conversion never fails: a downloaded page
// with a stray byte must still give the rest of its text.

#include "platform/text/text.h"

#include <string>

namespace platform {

inline constexpr int CodePageUtf8 = 65001;
inline constexpr int CodePageGbk = 936;
inline constexpr int CodePageAnsi = 0;

// The UTF-16 code units that `length` bytes of `source` give; zero bytes convert like any other
// character. Invalid input never fails the call: it becomes U+FFFD.
std::u16string MultiByteToWide(int codePage, const char* source, std::size_t length);

// The bytes that `units` UTF-16 code units give in `codePage`. With `composite` a base character
// followed by a combining mark becomes the precomposed character where one exists. A character the
// code page cannot hold becomes "?".
std::string WideToMultiByte(int codePage, const char16_t* units, std::size_t count, bool composite);

// The edges of the program: GBK texts to and from UTF-8 (Qt, the file system, curl's URLs).
std::string GbkToUtf8(const Text& text);
Text Utf8ToGbkText(std::string_view utf8);

} // namespace platform
