// The packs of a demo run, which the demo's cloud disk shares: the seven interface packs, each a ZIP
// archive with a texture or two drawn at run time, with the same textures unpacked beside them,
// against which a run checks what the program has unpacked into the game's texture folder; and a
// skin pack for every skin link of the hero database, each with a texture drawn for its skin.
//
//   demo_packs CONTENT.json HEROES.json SHARES TEXTURES
//
// Writes each interface pack of CONTENT.json (demo_content.json) and each skin pack that HEROES.json
// (the hero database's description) names as SHARES/<file>, and the interface packs' textures as
// TEXTURES/<file without its extension>/<name>.

#include "demo_content.h"
#include "demo_pictures.h"
#include "support/zip_bytes.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<test::ZipEntry> Draw(const demo::Pack& pack) {
    std::vector<test::ZipEntry> entries;
    for (const demo::Texture& texture : pack.textures)
        entries.push_back({texture.name, demo::DrawPicture(texture.picture)});
    return entries;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CONTENT.json HEROES.json SHARES TEXTURES\n", argv[0]);
        return 2;
    }
    // The captions need fonts; this program shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    try {
        const fs::path shares = argv[3];
        const fs::path textures = argv[4];
        for (const demo::Pack& pack : demo::ReadDemoContent(argv[1]).uiPacks) {
            const std::vector<test::ZipEntry> entries = Draw(pack);
            for (const test::ZipEntry& entry : entries)
                WriteFile(textures / fs::path(pack.file).stem() / entry.name, entry.content);
            WriteFile(shares / pack.file, test::ZipBytes(entries));
        }
        for (const demo::Pack& pack : demo::ReadSkinPacks(argv[2]))
            WriteFile(shares / pack.file, test::ZipBytes(Draw(pack)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
