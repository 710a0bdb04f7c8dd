#pragma once

// ZIP archives made at run time for tests and the demo: the bytes of an archive of the given entries,
// deflated, their names flagged as UTF-8.

#include <string>
#include <vector>

namespace test {

struct ZipEntry {
    std::string name; // UTF-8
    std::string content;
};

// Throws std::runtime_error when libzip cannot make the archive.
std::string ZipBytes(const std::vector<ZipEntry>& entries);

} // namespace test
