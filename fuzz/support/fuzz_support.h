#pragma once

// What the fuzz targets share: a check that stops the run where a property fails, and a folder of
// the fuzzing process's own for the inputs that must be files.

#include <filesystem>

// Ends the run as a crash, naming the property, when it does not hold.
#define FUZZ_CHECK(condition) fuzz::Check((condition), #condition, __FILE__, __LINE__)

namespace fuzz {

void Check(bool holds, const char* condition, const char* file, int line);

// An empty folder made for this process at its first use and removed when the process ends.
const std::filesystem::path& ScratchFolder();

} // namespace fuzz
