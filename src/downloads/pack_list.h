#pragma once

#include "platform/text/text.h"

#include <optional>

namespace downloads {

// The game's own packs, in the order the game lists them: 34 names joined by CR LF.
extern const platform::Text BasePackList;

// Rewrites the game's pack list under the game directory whole: the base list alone, or, when a pack
// name is given (even an empty one), followed by CR LF and that name. True when the file was written.
bool WritePackList(const std::optional<platform::Text>& packName = std::nullopt);

} // namespace downloads
