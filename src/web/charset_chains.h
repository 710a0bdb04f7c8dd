#pragma once

// Downloaded pages are UTF-8 while every text of the program is GBK; two chains bridge the gap by
// way of UTF-16 (little-endian byte-sets).

#include "platform/text/text.h"

namespace web {

using platform::Bytes;
using platform::Text;

// A response body taken as bytes: Utf8ToWide, then WideToGbkText (with composition).
Text Utf8ToGbk(const Bytes& bytes);
Bytes Utf8ToWide(const Bytes& bytes);   // no terminating unit
Text WideToGbkText(const Bytes& wide);  // a trailing odd byte is ignored

// A text holding UTF-8 bytes: TextToWide, then WideToText to code page 936 (no composition).
Text Utf8TextToGbk(const Text& text);
Bytes TextToWide(const Text& text, int codePage = 65001); // ends with a NUL unit; empty for ""
Text WideToText(const Bytes& wide, int codePage = 0);      // up to the first NUL unit

} // namespace web
