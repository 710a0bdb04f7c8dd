// bench_first_paint [--rounds N] [--registry-size KB]
//
// Measures how long the program takes from the start of its process to the first paint of its main
// window, with a Wine prefix whose system.reg is large (KB kilobytes, 2560 by default) and names the
// game's folder near its end, and without any registry file, against a bare Qt window of the same
// size in a program that links Qt's widgets alone. Every window is a process of its own, started
// fresh for each of N rounds (7 by default), the three cases alternating, and timed the same way:
// from just before its spawn to the moment it reports its first paint. The medians are printed with
// the ratio to the bare window. The windows are shown on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another.

#include "support/temporary_program_directory.h"
#include "support/wine_prefix.h"
#include "timed_process.h"
#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The window programs built beside this one.
constexpr const char* BareWindow = "first_paint_bare_window";
constexpr const char* MainWindow = "first_paint_main_window";

struct Measurement {
    double milliseconds = 0;
    int width = 0, height = 0;
};

// Runs the window program `name` of this benchmark with `arguments` and reads the moment of its first
// paint; nothing when it painted none.
Measurement Run(const char* name, const std::vector<std::string>& arguments, bool withRegistry,
                const std::filesystem::path& prefix) {
    std::vector<std::string> command = {(bench::ExecutableFolder() / name).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ::setenv("WINEPREFIX", (withRegistry ? prefix : prefix / "empty").c_str(), 1);
    const bench::ProcessRun run = bench::RunProcess(command);
    long long painted = 0;
    Measurement measured;
    if (!run.started ||
        std::sscanf(run.output.c_str(), "%lld %d %d", &painted, &measured.width, &measured.height) != 3)
        return {};
    measured.milliseconds = static_cast<double>(painted - run.startNanoseconds) / 1e6;
    return measured;
}

// Keys as Wine writes them, sorted, ASCII with escaped backslashes: COM classes under both views,
// the game's key among the 32-bit view's keys, and the system's keys after them.
void WriteLargeRegistry(const test::WinePrefix& prefix, std::size_t bytes) {
    auto classes = [](const std::string& root, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            char guid[64];
            std::snprintf(guid, sizeof guid, "{%08X-%04X-%04X-%04X-%012llX}", 0x1000 * i + 7, i % 65536,
                          (i * 7) % 65536, (i * 13) % 65536, 0x9E3779B9ULL * static_cast<unsigned>(i));
            const std::string key = "[" + root + "\\\\Classes\\\\CLSID\\\\" + guid;
            text += key + "] 1700000000\n#time=1d9a2b3c4d5e6f7\n@=\"Component class " + std::to_string(i) +
                    "\"\n\n";
            text += key +
                    "\\\\InprocServer32] 1700000000\n#time=1d9a2b3c4d5e6f7\n"
                    "@=\"C:\\\\windows\\\\system32\\\\component" +
                    std::to_string(i % 97) + ".dll\"\n\"ThreadingModel\"=\"Both\"\n\n";
        }
        return text;
    };
    // About 330 bytes per class and view.
    const int count = static_cast<int>(bytes / 660);
    std::string body = classes("Software", count);
    body += classes("Software\\\\Wow6432Node", count);
    body +=
        "[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n#time=1d9a2b3c4d5e6f7\n\"InstallPath\"=" +
        test::WinePrefix::RegistryString("C:\\腾讯游戏\\英雄联盟") + "\n\n";
    for (int i = 0; i < 200; ++i)
        body += "[System\\\\CurrentControlSet\\\\Services\\\\Service" + std::to_string(i) +
                "] 1700000000\n\"Start\"=dword:00000003\n\"Type\"=dword:00000001\n\n";
    prefix.WriteSystemRegistry(body);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    std::size_t registryKb = 2560;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::string(argv[i]) == "--registry-size")
            registryKb = static_cast<std::size_t>(std::atol(argv[i + 1]));
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test::TemporaryProgramDirectory program;
    test::WinePrefix prefix;
    WriteLargeRegistry(prefix, registryKb * 1024);
    const std::string directory = program.Path().string();
    const auto registrySize = std::filesystem::file_size(prefix.Path() / "system.reg");

    const Measurement first = Run(MainWindow, {directory}, false, prefix.Path());
    if (first.width <= 0) {
        std::fprintf(stderr, "the main window was not painted\n");
        return 1;
    }
    const std::string width = std::to_string(first.width), height = std::to_string(first.height);
    std::vector<double> bare, plain, large;
    for (int i = 0; i < rounds; ++i) {
        const Measurement round[] = {Run(BareWindow, {width, height}, false, prefix.Path()),
                                     Run(MainWindow, {directory}, false, prefix.Path()),
                                     Run(MainWindow, {directory}, true, prefix.Path())};
        for (const Measurement& measured : round) {
            if (measured.width <= 0) {
                std::fprintf(stderr, "a window was not painted\n");
                return 1;
            }
        }
        bare.push_back(round[0].milliseconds);
        plain.push_back(round[1].milliseconds);
        large.push_back(round[2].milliseconds);
    }
    const double bareMs = bench::Median(bare), plainMs = bench::Median(plain), largeMs = bench::Median(large);
    std::printf(
        "first paint, process start to the whole window painted, fresh processes, rounds alternating, "
        "median of %d (%sx%s):\n",
        rounds, width.c_str(), height.c_str());
    std::printf("  bare Qt window (Qt's widgets alone)    %7.1f ms\n", bareMs);
    std::printf("  main window, no registry               %7.1f ms  %.2fx the bare window\n", plainMs,
                plainMs / bareMs);
    std::printf(
        "  main window, system.reg of %5.2f MB    %7.1f ms  %.2fx the bare window (the registry: %+.1f ms)\n",
        static_cast<double>(registrySize) / 1e6, largeMs, largeMs / bareMs, largeMs - plainMs);
    return 0;
}
