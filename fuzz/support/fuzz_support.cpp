/*
 * Makes one scratch folder per process, lazily on the first call of ScratchFolder, and removes it
 * with RemoveTree when that function's static is destroyed at exit; Check prints the failed
 * property with its file and line and aborts, so the fuzzer records a crash.
 */
#include "support/fuzz_support.h"

#include "platform/storage/files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {
namespace {

struct Scratch {
    std::filesystem::path path;

    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wardrobe-fuzz-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so pattern then holds the new folder's name.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~Scratch() { platform::RemoveTree(path); }
};

} // namespace

void Check(bool holds, const char* condition, const char* file, int line) {
    if (holds)
        return;
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
    std::abort();
}

const std::filesystem::path& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

} // namespace fuzz
