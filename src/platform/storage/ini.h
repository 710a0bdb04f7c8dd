#pragma once

// Ini files in the standard format: [section] lines and key=value lines. Section and key names are
// compared ignoring ASCII case, as Windows does. A file is GBK, or UTF-8 when it begins with the UTF-8
// byte-order mark (as Notepad saves it); values come and go as GBK texts either way, and a written
// file keeps its encoding.

#include "platform/text/text.h"

namespace platform {

// The value, or the empty text when the file, the section or the key is missing.
Text ReadIniText(const Text& file, const Text& section, const Text& key);
// Sets the value, creating the file, section or key as needed and keeping every other line.
bool WriteIniText(const Text& file, const Text& section, const Text& key, const Text& value);

} // namespace platform
