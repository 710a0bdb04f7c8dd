#pragma once

#include "platform/text.h"

namespace install {

// The game's own packs, in the order the game lists them: 34 names joined by CR LF.
extern const platform::Text BasePackList;

// Rewrites the game's pack list whole: the base list alone, or followed by CR LF and one pack name.
// True when the file was written.
bool WritePackList(const platform::Text& gameDirectory, const platform::Text& packName = {});

} // namespace install
