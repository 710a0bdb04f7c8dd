/*
 * Builds the stage for hero page tests. The constructor puts the game site and any extra services
 * on one server and starts it. It writes the site's host into the settings, makes the champions
 * folder and creates four fresh image groups. It zeroes the picks and counts in the program state,
 * registers the hero page routines, loads the main window and writes 2 to one control's value. The
 * destructor stops the slide timers, closes every window and the database, releases the image
 * groups and clears the game directory. The static helpers describe hero records and field types,
 * and OpenDatabase turns them into sj.edb. The picture writers make one-colour PNGs whose middle
 * pixel BitmapColour and PictureColour read back.
 */
#include "support/hero_page_stage.h"

#include "catalogue/hero_page_controls.h"
#include "catalogue/hero_page_routines.h"
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/ui/bitmap_handles.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"
#include "support/qt_runtime.h"
#include "support/stand_in_pictures.h"
#include "support/ui_session.h"

#include <QImage>
#include <fstream>
#include <stdexcept>

namespace test {

namespace {

using platform::FieldType;
using platform::Text;

// Releases the group, then nulls the pointer so the program state keeps no pointer to a released
// group.
void Reset(platform::ImageGroup*& group) {
    platform::exui_leixiaohui_GroupphotoEx(group);
    group = nullptr;
}

QColor MiddleColour(const QImage& image) {
    // A null image gives an invalid QColor; otherwise the pixel at the integer middle is read, for
    // example (8, 8) for a 16×16 picture.
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

HeroPageStage::HeroPageStage(std::initializer_list<StandInService*> services)
    : m_game(m_program.Path() / "game") {
    StartRuntimeOnce();
    m_server.Add(m_gameSite);
    for (StandInService* service : services)
        m_server.Add(*service);
    m_server.Start();
    m_program.SetSetting("GameSiteHost", m_gameSite.Host());
    std::filesystem::create_directories(m_game / "Air" / "assets" / "images" / "champions");
    state::GameDirectory = platform::PathText(m_game);

    // Each stage creates its own groups, which the destructor hands back through Reset.
    state::SkinThumbnailImages = platform::exui_leichushihua_GroupphotoEx();
    state::HeroIconImages = platform::exui_leichushihua_GroupphotoEx();
    state::AppliedMarkImages = platform::exui_leichushihua_GroupphotoEx();
    state::WeeklyFreeIconImages = platform::exui_leichushihua_GroupphotoEx();
    state::AppliedMarkBitmap = 0;
    state::LastHeroIconBitmap = 0;
    state::PickedFromWeeklyList = 0;
    state::WeeklyPickedRecord = 0;
    state::PickedHeroItem = 0;
    state::PickedSkin = 0;
    state::HeroCount = 0;

    catalogue::RegisterHeroPageRoutines();
    if (!platform::LoadWindow(state::MainWindow, false))
        throw std::runtime_error("the main window cannot be loaded");
    platform::WriteProperty(state::MainWindow, "英雄框架选择夹", platform::PropValue, 2);
}

HeroPageStage::~HeroPageStage() {
    // A slide of the skin panel still under way would tick while the window goes.
    if (platform::WindowExists(state::MainWindow))
        for (const Text& timer : {catalogue::SlideInTimer, catalogue::SlideOutTimer})
            platform::WriteProperty(state::MainWindow, timer, platform::PropValue, 0);
    CloseAllWindows();
    platform::DbClose();
    Reset(state::SkinThumbnailImages);
    Reset(state::HeroIconImages);
    Reset(state::AppliedMarkImages);
    Reset(state::WeeklyFreeIconImages);
    state::GameDirectory = Text();
    state::HeroCount = 0;
}

std::vector<platform::FieldDeclaration>
HeroPageStage::HeroFields(const std::vector<platform::FieldDeclaration>& changed) {
    std::vector<platform::FieldDeclaration> fields;
    // Field types by number: 3 is Short, 24 is Int, 25 to 34 are Byte, all others String. A change
    // such as {3, Int} overrides field 3; when several changes name the same field, the last one
    // wins.
    for (int number = 1; number <= 34; ++number) {
        FieldType type = number == 3    ? FieldType::Short
                         : number == 24 ? FieldType::Int
                         : number >= 25 ? FieldType::Byte
                                        : FieldType::String;
        for (const platform::FieldDeclaration& change : changed)
            if (change.number == number)
                type = change.type;
        fields.push_back({number, type});
    }
    return fields;
}

platform::RecordValues HeroPageStage::Hero(const Text& name, const Text& key, double skins) {
    // The skin count goes into field 3 as a double.
    platform::RecordValues hero = {{1, name}, {2, key}, {3, skins}};
    // Five large and five small paths are always set, whatever `skins` says. For key "k1" and k =
    // 2, field 15 is "\skins\k1_large_2.png" and field 20 is "\skins\k1_small_2.png".
    for (int k = 1; k <= 5; ++k) {
        hero[13 + k] = Text("\\skins\\" + key + "_large_" + std::to_string(k) + ".png");
        hero[18 + k] = Text("\\skins\\" + key + "_small_" + std::to_string(k) + ".png");
    }
    return hero;
}

void HeroPageStage::OpenDatabase(const std::vector<platform::RecordValues>& records,
                                 const std::vector<platform::FieldDeclaration>& fields) {
    const std::filesystem::path path = m_program.Path() / "sj.edb";
    std::string error;
    // The same password builds and opens the file. The exception text carries the builder's error
    // message.
    if (!platform::BuildRecordDatabase(path, "514230", fields, records, &error) ||
        !platform::DbOpen(platform::PathText(path), "514230"))
        throw std::runtime_error("the hero database cannot be built: " + error);
    // HeroCount is set only after both the build and the open succeed.
    state::HeroCount = static_cast<int>(records.size());
}

void HeroPageStage::WritePicture(const Text& relativePath, QColor colour) const {
    // The relative Text is appended to the game directory's Text first, and only then turned into
    // a native path.
    const std::filesystem::path path = platform::NativePath(platform::PathText(m_game) + relativePath);
    std::filesystem::create_directories(path.parent_path());
    // Masking with 0xFFFFFF drops the alpha byte and passes only the 24-bit RGB value.
    std::ofstream(path, std::ios::binary) << MakePicture(16, 16, "PNG", colour.rgb() & 0xFFFFFF);
}

void HeroPageStage::WriteIcon(const Text& key, QColor colour) const {
    WritePicture("\\Air\\assets\\images\\champions\\" + key + "_Square_0.png", colour);
}

void HeroPageStage::WriteSkinPictures(const Text& key, int skins) const {
    // Only skins 1 to `skins` get pictures; any of the five paths Hero() names beyond that stay
    // absent.
    for (int k = 1; k <= skins; ++k) {
        WritePicture("\\skins\\" + key + "_large_" + std::to_string(k) + ".png", SkinColour(k, true));
        WritePicture("\\skins\\" + key + "_small_" + std::to_string(k) + ".png", SkinColour(k, false));
    }
}

QColor HeroPageStage::SkinColour(int skin, bool large) {
    // The hue steps by 50 degrees: skin 1 gets 50, skin 2 gets 100, skin 8 gets 400 % 360 = 40.
    // Large pictures use value 240 and thumbnails 120. The colour is rebuilt from rgb() so it
    // compares in the same RGB form as the pixels read back.
    return QColor(QColor::fromHsv(skin * 50 % 360, 200, large ? 240 : 120).rgb());
}

QColor BitmapColour(int bitmap) {
    return MiddleColour(platform::kit::BitmapOf(bitmap));
}

QColor PictureColour(const platform::Bytes& picture) {
    // Bytes that do not decode give a null image, and so an invalid colour.
    return MiddleColour(QImage::fromData(QByteArray::fromStdString(picture)));
}

} // namespace test
