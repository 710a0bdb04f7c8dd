// bench_unzip [--size MIB] [--files N] [--rounds R]
//
// Writes N files (40 by default) of MIB mebibytes in all (200 by default) to a temporary folder and
// packs them with libzip (deflate). Then unpacks the archive R times (3 by default) with the program's
// extractor, run by unzip_once as a process of its own, and, when it is installed, with bsdtar (of
// libarchive) into the same folder, the rounds alternating. Both are timed the same way, from outside,
// as whole processes from their spawn to their reaping; before each run the folder is empty and the
// file system has written back what it held, and after it the folder must hold every file whole. The
// medians are printed as the throughput of the unpacked bytes, with the extractor's ratio to bsdtar's
// time and the peak resident memory that unzip_once reports. Entries are streamed to disk, so the peak
// should not grow with the archive. The size may not exceed MaxUnpackedSize (512 MiB).

#include "platform/storage/zip_extract.h"
#include "timed_process.h"
#include "timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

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

// Packs `files` generated files of `total` bytes in all into `archivePath`; the seconds that packing
// took, or a negative number when it failed.
double Pack(const std::filesystem::path& archivePath, const std::filesystem::path& sources, int files,
            std::size_t total) {
    std::filesystem::create_directories(sources);
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return -1;
    for (int n = 0; n < files; ++n) {
        auto source = sources / ("texture" + std::to_string(n) + ".dds");
        WriteSourceFile(source, total / static_cast<std::size_t>(files), static_cast<unsigned>(n));
        zip_source_t* data = zip_source_file(archive, source.c_str(), 0, -1);
        std::string name = "textures/set" + std::to_string(n % 4) + "/" + source.filename().string();
        zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    }
    const auto start = std::chrono::steady_clock::now();
    const bool written = zip_close(archive) == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(sources);
    return written ? seconds : -1;
}

// An empty folder, on a file system that has written back what it held, so that the run about to be
// timed starts from the state every other run started from.
void Settle(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const int file = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file >= 0) {
        syncfs(file);
        close(file);
    }
}

// True when `folder` holds `files` regular files of `bytes` bytes in all.
bool HoldsEveryFile(const std::filesystem::path& folder, int files, std::uintmax_t bytes) {
    int found = 0;
    std::uintmax_t size = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            ++found;
            size += entry.file_size();
        }
    }
    return found == files && size == bytes;
}

// The rounds of one side of the comparison.
struct Side {
    std::vector<double> seconds;
    double peakMiB = 0;
    bool started = true;
    bool good = true;

    // Times `command` unpacking into `folder`; the side stops at a program that cannot start.
    void Run(const std::vector<std::string>& command, const std::filesystem::path& folder, int files,
             std::uintmax_t bytes) {
        if (!started)
            return;
        Settle(folder);
        const bench::ProcessRun run = bench::RunProcess(command);
        started = run.started;
        if (!started)
            return;
        seconds.push_back(run.seconds);
        peakMiB = std::max(peakMiB, std::atof(run.output.c_str()));
        good = good && run.exitCode == 0 && HoldsEveryFile(folder, files, bytes);
        std::filesystem::remove_all(folder);
    }

    double Median() const { return bench::Median(seconds); }
    const char* Checked() const { return good ? "every file whole" : "FAILED"; }
};

} // namespace

int main(int argc, char** argv) {
    std::size_t mib = 200;
    int files = 40;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--size")
            mib = std::stoul(argv[i + 1]);
        else if (option == "--files")
            files = std::max(1, std::stoi(argv[i + 1]));
        else if (option == "--rounds")
            rounds = std::max(1, std::stoi(argv[i + 1]));
    }
    const std::size_t total = mib << 20;
    if (total > platform::MaxUnpackedSize) {
        std::printf("%zu MiB is above the %llu MiB that an archive may unpack to\n", mib,
                    static_cast<unsigned long long>(platform::MaxUnpackedSize >> 20));
        return 1;
    }

    const auto folder = std::filesystem::temp_directory_path() / ("bench-unzip-" + std::to_string(getpid()));
    const auto archive = folder / "pack.zip";
    const double packSeconds = Pack(archive, folder / "sources", files, total);
    if (packSeconds < 0) {
        std::printf("cannot write the archive\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::printf("archive: %d entries, %zu MiB unpacked, %.1f MiB packed (%.1f s to pack)\n", files, mib,
                static_cast<double>(std::filesystem::file_size(archive)) / (1 << 20), packSeconds);

    const auto out = folder / "out";
    const std::uintmax_t bytes =
        static_cast<std::uintmax_t>(files) * (total / static_cast<std::size_t>(files));
    Side extractor, bsdtar;
    for (int round = 0; round < rounds; ++round) {
        extractor.Run({(bench::ExecutableFolder() / "unzip_once").string(), archive.string(), out.string()},
                      out, files, bytes);
        bsdtar.Run({"bsdtar", "-x", "-f", archive.string(), "-C", out.string()}, out, files, bytes);
    }
    std::filesystem::remove_all(folder);
    if (!extractor.started) {
        std::printf("unzip_once cannot be started\n");
        return 1;
    }

    const auto mibPerSecond = [&](const Side& side) { return static_cast<double>(mib) / side.Median(); };
    std::printf("unpacked, whole processes, rounds alternating, median of %d:\n", rounds);
    std::printf("  extractor  %6.2f s %7.1f MiB/s %s, peak memory %.1f MiB", extractor.Median(),
                mibPerSecond(extractor), extractor.Checked(), extractor.peakMiB);
    if (bsdtar.started)
        std::printf(": %.2fx the time of bsdtar", extractor.Median() / bsdtar.Median());
    std::printf("\n");
    if (bsdtar.started)
        std::printf("  bsdtar     %6.2f s %7.1f MiB/s %s\n", bsdtar.Median(), mibPerSecond(bsdtar),
                    bsdtar.Checked());
    else
        std::printf("  (bsdtar is not installed: no comparison)\n");
    return extractor.good && (!bsdtar.started || bsdtar.good) ? 0 : 1;
}
