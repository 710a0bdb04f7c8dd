// bench_unzip [--size MIB] [--files N]
//
// Writes N files (40 by default) of MIB mebibytes in all (200 by default) to a temporary folder,
// packs them with libzip (deflate), unpacks the archive with ZipExtract and prints the throughput (of
// the unpacked bytes) and the process's peak resident memory. Entries are streamed to disk, so the
// peak should not grow with the archive. The size may not exceed MaxUnpackedSize (512 MiB).

#include "platform/storage/files.h"
#include "platform/storage/zip_extract.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

// Bytes from a small alphabet, so that deflate has work to do, as with real textures.
void WriteSourceFile(const std::filesystem::path& path, std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::ofstream file(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::size_t written = 0; written < size; written += block.size()) {
        for (char& byte : block)
            byte = static_cast<char>(generator() % 24);
        file.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::size_t mib = 200;
    int files = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--size")
            mib = std::stoul(argv[i + 1]);
        else if (option == "--files")
            files = std::max(1, std::stoi(argv[i + 1]));
    }
    const std::size_t total = mib << 20;
    if (total > platform::MaxUnpackedSize) {
        std::printf("%zu MiB is above the %llu MiB that an archive may unpack to\n", mib,
                    static_cast<unsigned long long>(platform::MaxUnpackedSize >> 20));
        return 1;
    }

    auto folder = std::filesystem::temp_directory_path() / ("bench-unzip-" + std::to_string(getpid()));
    auto sources = folder / "sources";
    std::filesystem::create_directories(sources);
    auto archivePath = folder / "pack.zip";

    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::printf("cannot create %s\n", archivePath.c_str());
        return 1;
    }
    for (int n = 0; n < files; ++n) {
        auto source = sources / ("texture" + std::to_string(n) + ".dds");
        WriteSourceFile(source, total / static_cast<std::size_t>(files), static_cast<unsigned>(n));
        zip_source_t* data = zip_source_file(archive, source.c_str(), 0, -1);
        std::string name = "textures/set" + std::to_string(n % 4) + "/" + source.filename().string();
        zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    }
    auto packing = std::chrono::steady_clock::now();
    if (zip_close(archive) != 0) {
        std::printf("cannot write the archive\n");
        return 1;
    }
    double packSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - packing).count();
    std::filesystem::remove_all(sources);
    std::printf(
        "archive: %d entries, %zu MiB unpacked, %.1f MiB packed (%.1f s to pack), peak memory %.1f MiB\n",
        files, mib, static_cast<double>(std::filesystem::file_size(archivePath)) / (1 << 20), packSeconds,
        PeakMiB());

    auto start = std::chrono::steady_clock::now();
    int result = platform::ZipExtract(platform::PathText(archivePath), platform::PathText(folder / "out"));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("unpacked: result %d, %.2f s, %.1f MiB/s, peak memory %.1f MiB\n", result, seconds,
                static_cast<double>(mib) / seconds, PeakMiB());
    std::filesystem::remove_all(folder);
    return result == 1 ? 0 : 1;
}
