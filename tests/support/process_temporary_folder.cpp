/*
 * Gives the process one temporary folder named by its pid and makes it TMPDIR, recording the path
 * and owning pid. Removal runs only in that same process and ignores errors.
 */
#include "support/process_temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace test {
namespace {

struct Folder {
    std::filesystem::path path;
    pid_t owner = 0;
};

Folder& ProcessFolder() {
    static Folder folder;
    return folder;
}

} // namespace

void EnterProcessTemporaryFolder() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("wardrobe-test-" + std::to_string(::getpid()));
    // Clears anything left by an earlier process that had the same pid.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    ::setenv("TMPDIR", path.c_str(), 1);
    ProcessFolder() = {path, ::getpid()};
}

void RemoveProcessTemporaryFolder() {
    Folder& folder = ProcessFolder();
    // A forked child has another pid, so it returns here and leaves the parent's folder alone.
    if (folder.path.empty() || folder.owner != ::getpid())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder.path, ignored);
    folder.path.clear();
}

} // namespace test
