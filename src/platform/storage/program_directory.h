#pragma once

// The program's directory: where settings.ini, x.ini and sj.edb live. The directory of the executable
// unless the runtime's start-up, a test or the demo names another.

#include "platform/text/text.h"

#include <filesystem>

namespace platform {

void SetProgramDirectory(const std::filesystem::path& directory);
// Without a trailing separator, as a GBK text.
Text ProgramDirectory();
std::filesystem::path ProgramDirectoryPath();

} // namespace platform
