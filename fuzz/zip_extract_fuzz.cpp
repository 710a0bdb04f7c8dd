// Unpacking an interface pack into the game's texture folder. Whatever the archive holds, nothing is
// written outside the folder, and an archive that fails leaves the folder as it was.

#include "platform/storage/files.h"
#include "platform/storage/zip_extract.h"
#include "support/fuzz_support.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every file and folder below `folder` with the file's content; the archives of one run hold little.
std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
    std::map<fs::path, std::string> found;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator();
         ++entry) {
        std::ifstream file(entry->path(), std::ios::binary);
        found[fs::relative(entry->path(), folder)] =
            entry->is_directory()
                ? "(folder)"
                : std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path base = fuzz::ScratchFolder() / "game";
    const fs::path target = base / "Textures";
    const fs::path archive = base / "ui1.zip";
    fs::create_directories(target / "sub");
    std::ofstream(target / "readme.txt") << "the game's own";
    std::ofstream(target / "sub" / "texture.dds") << "the game's texture";
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto before = Snapshot(target);

    int result = platform::ZipExtract(platform::PathText(archive), platform::PathText(target));
    FUZZ_CHECK(result == 0 || result == 1);
    if (result == 0)
        FUZZ_CHECK(Snapshot(target) == before);
    std::size_t beside = 0;
    for (const auto& entry : fs::directory_iterator(base))
        beside += entry.path() != target && entry.path() != archive;
    FUZZ_CHECK(beside == 0);

    platform::RemoveTree(base);
    return 0;
}
