/*
 * Keeps the program directory in a shared value that starts, on first use, as the directory of the
 * executable named by the /proc/self/exe link, or the current directory when that link cannot be
 * read. A directory that is set replaces it for every later read.
 */
#include "platform/storage/program_directory.h"

#include "platform/storage/files.h"
#include "platform/shared_value.h"


namespace platform {
namespace {

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

SharedValue<std::filesystem::path>& Directory() {
    // A function-local static, so the executable is looked up only once, at the first call to any
    // function here.
    static SharedValue<std::filesystem::path> directory(ExecutableDirectory());
    return directory;
}

} // namespace

void SetProgramDirectory(const std::filesystem::path& directory) { Directory().Set(directory); }

Text ProgramDirectory() { return PathText(ProgramDirectoryPath()); }

std::filesystem::path ProgramDirectoryPath() {
    auto directory = Directory().Get();
    // A trailing separator would give "dir/" + "\x.ini"; the logic appends its own.
    return directory.has_filename() ? directory : directory.parent_path();
}

} // namespace platform
