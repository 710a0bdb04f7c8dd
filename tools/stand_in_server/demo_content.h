#pragma once

// What the stand-in services of a demo run show: the notice's values, the advertisement and preview
// pictures, the statistics page and the week's free heroes; and the interface packs that the demo
// lays out for the cloud disk to share. Read from a JSON file (see demo_content.json); texts there
// are UTF-8, the notice's values become GBK texts. The skin packs come from the hero database's
// description.

#include "support/stand_in_notice.h"

#include <QColor>
#include <filesystem>
#include <string>
#include <vector>

namespace demo {

struct PictureRecipe {
    int width = 0;
    int height = 0;
    std::string caption; // UTF-8, drawn onto the picture
    QColor colour;
    std::string link; // GBK; only the picture advertisements have one
};

// A texture of a pack: a picture drawn to the recipe, stored under `name` (UTF-8).
struct Texture {
    std::string name;
    PictureRecipe picture;
};

// An interface pack or a skin pack: a ZIP archive of textures.
struct Pack {
    std::string file; // UTF-8, the name the cloud disk shares the archive under
    std::vector<Texture> textures;
};

struct FreeHero {
    std::string name; // UTF-8
    std::string key;  // the icon's file-name stem
};

struct DemoContent {
    // Everything but the share, the hero count and the picture addresses, which depend on the run.
    test::NoticeNote note;
    std::string databaseShare; // the file of the shares folder that the notice names as the database
    std::vector<PictureRecipe> pictureAds; // four
    std::vector<PictureRecipe> uiPreviews; // seven
    std::string statisticsPage;            // UTF-8 HTML
    std::vector<FreeHero> freeHeroes;
    std::vector<Pack> uiPacks; // seven
};

// Throws std::runtime_error naming what is wrong with the file.
DemoContent ReadDemoContent(const std::filesystem::path& file);

// The skin packs that the hero database of `heroes` (hero_description.h) names: for every skin link
// written "share:NAME" (fields 4 to 8), the pack NAME with one texture drawn for that skin. Throws
// std::runtime_error when the file cannot be read.
std::vector<Pack> ReadSkinPacks(const std::filesystem::path& heroes);

} // namespace demo
