// bench_text_walk [--names N] [--settings-lines L] [--rounds R]
//
// Times the two text walks that grow with what the program is given:
//   the weekly-free script's parse, the two scans of its names and icon keys as the hero page runs
//   them, for scripts of N, 2N and 4N heroes (N = 20000 by default), with the ratio of the largest
//   to the smallest; a walk linear in its input gives 4;
//   one Setting() from a settings.ini of L lines (40000 by default) whose setting is the last one.
// Each figure is the median of R rounds (3 by default).

#include "platform/storage/files.h"
#include "platform/storage/program_directory.h"
#include "platform/storage/settings.h"
#include "timing.h"
#include "web/text_extract.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::Text;

// The markers the hero page scans the script with.
const Text NameStart = "name\":\"";
const Text NameEnd = "\"";
const Text KeyStart = "full\":\"";
const Text KeyEnd = ".png";

// The publisher's script: names as \u escapes, keys in ASCII, and a GBK title between them so that
// the walks step over double-byte characters too.
Text WeeklyFreeScript(int heroes) {
    Text script = "var freeHeroes={\"data\":[";
    for (int n = 0; n < heroes; ++n) {
        script += (n ? "," : "") + Text("{\"name\":\"\\u5251\\u9b54") + std::to_string(n) +
                  "\",\"title\":\"英雄联盟\",\"image\":{\"full\":\"Hero" + std::to_string(n) + ".png\"}}";
    }
    return script + "]};";
}

double MedianMilliseconds(int rounds, const std::function<void()>& work) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
        times.push_back(bench::Milliseconds(work));
    return bench::Median(times);
}

} // namespace

int main(int argc, char** argv) {
    int names = 20000;
    int settingsLines = 40000;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--names")
            names = std::max(1, std::stoi(argv[i + 1]));
        else if (option == "--settings-lines")
            settingsLines = std::max(2, std::stoi(argv[i + 1]));
        else if (option == "--rounds")
            rounds = std::max(1, std::stoi(argv[i + 1]));
    }

    std::printf("weekly-free script parse, median of %d rounds:\n", rounds);
    std::vector<double> parses;
    for (int heroes : {names, 2 * names, 4 * names}) {
        const Text script = WeeklyFreeScript(heroes);
        std::size_t found = 0;
        const double ms = MedianMilliseconds(rounds, [&] {
            std::vector<Text> heroNames;
            std::vector<Text> keys;
            web::CollectAllBetween(script, NameStart, NameEnd, heroNames);
            web::CollectAllBetween(script, KeyStart, KeyEnd, keys);
            found = heroNames.size() + keys.size();
        });
        parses.push_back(ms);
        std::printf("  %6d names, %5.1f MiB: %10.2f ms (%zu items)\n", heroes, script.size() / 1048576.0, ms,
                    found);
    }
    std::printf("  ratio %d/%d names: %.2f (goal about 4; linear is 4)\n", 4 * names, names,
                parses.back() / parses.front());

    const auto folder =
        std::filesystem::temp_directory_path() / ("bench-text-walk-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Text ini = "[settings]\r\n";
    for (int line = 2; line < settingsLines; ++line)
        ini += "Unused" + std::to_string(line) + "=value " + std::to_string(line) + "\r\n";
    ini += "GameSiteHost=game.localhost\r\n";
    platform::WriteWholeFile(platform::PathText(folder / "settings.ini"), ini);
    platform::SetProgramDirectory(folder);
    Text value;
    const double settingMs = MedianMilliseconds(rounds, [&] { value = platform::Setting("GameSiteHost"); });
    std::printf("Setting() from a settings.ini of %d lines: %.2f ms (%s)\n", settingsLines, settingMs,
                value.c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
