#pragma once

// The Windows registry calls the program reads the game's directory with. On Linux the machine-wide
// keys come from the Wine prefix's system.reg (WINEPREFIX, else ~/.wine), read in the 32-bit view
// first (Wow6432Node) as a 32-bit process would; the user keys from user.reg. Without a prefix every
// key reads as absent. Result codes are the Windows ones: 0 success, 2 not found.

#include "platform/text/text.h"

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

inline constexpr int RegistryTypeText = 1; // REG_SZ

// Key handles are non-zero on success.
int RegOpenKeyA(RegistryRoot root, const Text& subkey, int& key);
int RegCreateKeyA(RegistryRoot root, const Text& subkey, int& key);
// `data` null: only the size and type are reported. Otherwise `size` is the buffer's size on entry.
int RegQueryValueExA(int key, const Text& name, int& type, Bytes* data, int& size);
int RegCloseKey(int key);

} // namespace platform
