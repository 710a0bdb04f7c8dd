#pragma once

// The process's locale, taken from the environment with a UTF-8 character type.

namespace platform {

// Applies the environment's locale (LC_ALL, LC_<category>, LANG) to the process. Where that leaves a
// character set other than UTF-8 (no LANG at all, as on minimal systems, in containers and on CI
// runners, or a GBK one), the character type is taken as C.UTF-8, in the process and in its
// environment: Xlib labels a window's title in the character set of the character type, Qt reads the
// environment's locale again when the application object is made, and the programs this one starts
// (the game's launcher) name files in it. Every other category stays as the environment sets it.
//
// Before any other thread starts, since it changes the environment.
void ApplyProcessLocale();

} // namespace platform
