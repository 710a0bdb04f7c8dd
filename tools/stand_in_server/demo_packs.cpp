// The interface packs of a demo run: the seven ZIP archives that the demo's cloud disk shares, each
// with a texture or two drawn at run time, and the same textures unpacked beside them, against which
// a run checks what the program has unpacked into the game's texture folder.
//
//   demo_packs CONTENT.json SHARES TEXTURES
//
// Writes each interface pack of CONTENT.json (demo_content.json) as SHARES/<file>, and its textures
// as TEXTURES/<file without its extension>/<name>.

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CONTENT.json SHARES TEXTURES\n", argv[0]);
        return 2;
    }
    // The captions need fonts; this program shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    try {
        const fs::path shares = argv[2];
        const fs::path textures = argv[3];
        for (const demo::UiPack& pack : demo::ReadDemoContent(argv[1]).uiPacks) {
            std::vector<test::ZipEntry> entries;
            for (const demo::Texture& texture : pack.textures) {
                entries.push_back({texture.name, demo::DrawPicture(texture.picture)});
                WriteFile(textures / fs::path(pack.file).stem() / texture.name, entries.back().content);
            }
            WriteFile(shares / pack.file, test::ZipBytes(entries));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
