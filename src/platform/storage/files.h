#pragma once

// Files by the program's Windows-style paths. A path is a GBK text that the logic builds by appending
// ("dir" + "\Game\ClientZips.txt"); this layer maps it to the machine's: backslashes (and forward
// slashes) separate, GBK becomes the file system's UTF-8, and a drive letter is looked up in the Wine
// prefix's dosdevices folder when there is one.

#include "platform/text/text.h"

#include <filesystem>

namespace platform {

std::filesystem::path NativePath(const Text& path);
// The machine's path as a GBK text (for paths that the platform hands to the logic).
Text PathText(const std::filesystem::path& path);

bool FileExists(const Text& path);
bool RemoveFile(const Text& path);
// The whole file; empty bytes when it cannot be read.
Bytes ReadWholeFile(const Text& path);
// Creates or truncates and writes the whole file; true on success.
bool WriteWholeFile(const Text& path, const Bytes& bytes);

} // namespace platform
