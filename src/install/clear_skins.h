#pragma once

namespace install {

// Event 0 of 清除所有皮肤 on the hero page: sets the applied skin of heroes 1 to HeroCount back to
// none, writes the game's pack list without a skin pack and fills the hero list anew, without marks.
// The downloaded packs stay in the Game folder.
void ClearAllSkins();

} // namespace install
