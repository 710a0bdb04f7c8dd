#pragma once

// Files by the program's Windows-style paths. A path is a GBK text that the logic builds by appending
// ("dir" + "\Game\ClientZips.txt"); this layer maps it to the machine's: backslashes (and forward
// slashes) separate, GBK becomes the file system's UTF-8, and a drive letter is looked up in the Wine
// prefix's dosdevices folder when there is one.

#include "platform/text/text.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace platform {

std::filesystem::path NativePath(const Text& path);
// The machine's path as a GBK text (for paths that the platform hands to the logic).
Text PathText(const std::filesystem::path& path);

// The Wine prefix: WINEPREFIX, else ~/.wine; empty when neither can be named.
std::filesystem::path WinePrefixFolder();
// The prefix's drive folders (dosdevices/c:, dosdevices/d:, ...) in the order of their letters;
// none when there is no prefix with drives.
std::vector<std::filesystem::path> WineDrives();
// A folder of the machine as a Windows program names it: "D:\网络游戏\英雄联盟" for one on a drive of
// the Wine prefix (the drive whose folder holds it most closely), else its machine path; a GBK text
// that NativePath maps back to the same folder.
Text WindowsPathText(const std::filesystem::path& folder);

// The most bytes a picture file may hold, as much as a response body may.
inline constexpr std::size_t MaxPictureFile = 16u << 20; // 16 MiB

bool FileExists(const Text& path);
bool RemoveFile(const Text& path);
// The whole file; empty bytes when it cannot be read: missing, unreadable, or no regular file (a
// folder, a device, a pipe). For the program's own small files (settings, the data version).
Bytes ReadWholeFile(const Text& path);
// A picture file as ReadWholeFile reads it, and empty bytes when it holds more than MaxPictureFile:
// for paths that a record or a key names, which may lead anywhere.
Bytes ReadPictureFile(const Text& path);
// Writes the whole file in place of the old one, which a reader sees whole until the new one takes
// its place; true on success. A file that this user may not write, or that is marked read-only (no
// write permission for anyone, which holds for the root user too), is left as it is: false.
bool WriteWholeFile(const Text& path, const Bytes& bytes);

// Removes a folder and everything in it, however deeply nested; links are removed, not followed.
void RemoveTree(const std::filesystem::path& root);

} // namespace platform
