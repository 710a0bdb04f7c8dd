#pragma once

namespace catalogue {

// Binds the hero page's routine names of the main window's template: the " 全部" button, the search
// box and picture, the ten category buttons, the three lists' item clicks, the skin panel's handle and
// its two slide timers.
void RegisterHeroPageRoutines();

} // namespace catalogue
