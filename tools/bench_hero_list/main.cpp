// bench_hero_list [--heroes N] [--rounds R]
//
// Lays out a game folder with N hero icons (200 by default; 120x120 PNGs, the game's size) and a hero
// database of N heroes, every fifth with an applied skin, loads the main window (offscreen unless
// DISPLAY names a display) and times two things R times (5 by default), in turn in one process,
// printing the median of each and their ratio:
//   fill    FillHeroList as the hero page runs it, up to the list's one repaint;
//   decode  reading and decoding the same N icon files the same way into an image group, and
//           nothing else.
// Both run once before the timing, so both find the files in the system's cache and the decoders
// warmed up. The weekly-free script is asked of a loopback port that refuses, so the strip's fetch
// costs a refused connection. The target is a ratio of 1.2 or less.

#include "catalogue/hero_list.h"
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/storage/record_db_builder.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/runtime.h"
#include "state/program_state.h"
#include "timing.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::Text;

// A round icon with a gradient and a ring, so that the PNG is as busy as a portrait.
void DrawIcon(const std::filesystem::path& path, int n) {
    QImage image(120, 120, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 120, 120);
    fill.setColorAt(0, QColor::fromHsv(n * 37 % 360, 180, 230));
    fill.setColorAt(1, QColor::fromHsv((n * 37 + 40) % 360, 220, 90));
    painter.fillRect(image.rect(), fill);
    for (int ring = 0; ring < 6; ++ring) {
        painter.setPen(QPen(QColor(255, 255, 255, 40 + ring * 30), 2 + ring));
        painter.drawEllipse(QPointF(60, 60), 14.0 + ring * 8, 14.0 + ring * 8);
    }
    painter.end();
    image.save(QString::fromStdString(path.string()), "PNG");
}

} // namespace

int main(int argc, char** argv) {
    int heroes = 200;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--heroes")
            heroes = std::max(1, std::stoi(argv[i + 1]));
        else if (option == "--rounds")
            rounds = std::max(1, std::stoi(argv[i + 1]));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const auto folder =
        std::filesystem::temp_directory_path() / ("bench-hero-list-" + std::to_string(getpid()));
    const auto game = folder / "game";
    const auto champions = game / "Air" / "assets" / "images" / "champions";
    std::filesystem::create_directories(champions);
    std::ofstream(folder / "settings.ini")
        << "[settings]\nGameSiteHost=127.0.0.1:1\nStatisticsPageUrl=about:blank\n";
    platform::RuntimeStartUp(argc, argv, folder);

    std::vector<platform::FieldDeclaration> fields = {
        {1, platform::FieldType::String}, {2, platform::FieldType::String}, {24, platform::FieldType::Int}};
    std::vector<platform::RecordValues> records;
    std::vector<Text> iconPaths;
    for (int n = 1; n <= heroes; ++n) {
        const Text key = "Hero" + std::to_string(n);
        records.push_back({{1, Text("英雄") + std::to_string(n)}, {2, key}, {24, n % 5 == 0 ? 1.0 : 0.0}});
        DrawIcon(champions / (key + "_Square_0.png"), n);
        iconPaths.push_back(platform::PathText(champions / (key + "_Square_0.png")));
    }
    std::string error;
    if (!platform::BuildRecordDatabase(folder / "sj.edb", "514230", fields, records, &error) ||
        !platform::DbOpen(platform::PathText(folder / "sj.edb"), "514230")) {
        std::printf("cannot build the hero database: %s\n", error.c_str());
        return 1;
    }

    state::GameDirectory = platform::PathText(game);
    state::HeroCount = heroes;
    state::HeroIconImages = platform::exui_leichushihua_GroupphotoEx();
    state::AppliedMarkImages = platform::exui_leichushihua_GroupphotoEx();
    state::WeeklyFreeIconImages = platform::exui_leichushihua_GroupphotoEx();
    if (!platform::LoadWindow(state::MainWindow, false)) {
        std::printf("cannot load the main window\n");
        return 1;
    }
    platform::WriteProperty(state::MainWindow, "英雄框架选择夹", platform::PropValue, 2);
    QCoreApplication::processEvents();

    platform::ImageGroup* decoded = platform::exui_leichushihua_GroupphotoEx();
    auto decode = [&] {
        platform::exui_chuangjian_GroupphotoEx(decoded);
        for (const Text& path : iconPaths)
            platform::exui_zairuweitucongzijieji_GroupphotoEx(decoded, platform::ReadPictureFile(path));
    };
    auto fill = [] {
        catalogue::FillHeroList();
        QCoreApplication::processEvents(); // the list's repaint
    };
    decode(); // the files into the system's cache, the decoders warmed up
    fill();

    std::vector<double> fills;
    std::vector<double> decodes;
    for (int round = 0; round < rounds; ++round) {
        fills.push_back(bench::Milliseconds(fill));
        decodes.push_back(bench::Milliseconds(decode));
    }
    const double fillMs = bench::Median(fills);
    const double decodeMs = bench::Median(decodes);
    std::printf("heroes: %d, rounds: %d (medians), platform %s\n", heroes, rounds,
                QGuiApplication::platformName().toUtf8().constData());
    std::printf("fill the hero list:    %8.2f ms\n", fillMs);
    std::printf("decode the icons only: %8.2f ms\n", decodeMs);
    std::printf("ratio: %.2fx (target 1.2x or less)\n", fillMs / decodeMs);

    platform::DbClose();
    std::filesystem::remove_all(folder);
    std::fflush(stdout);
    std::_Exit(0);
}
