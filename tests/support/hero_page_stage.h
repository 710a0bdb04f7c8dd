#pragma once

// The stage for tests of the hero page: the main window, freshly loaded, with the hero page's routines
// bound; the program state the page uses (its image groups and picks); a game directory whose
// champions folder holds the icons a test draws; a hero database built from the test's records and
// opened; and the stand-in game site that serves the week's free heroes.

#include "platform/storage/record_db_builder.h"
#include "platform/text/text.h"
#include "support/stand_in_game_site.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"

#include <QColor>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace test {

class HeroPageStage {
  public:
    // The services join the game site on its server before it starts; they must outlive the stage.
    explicit HeroPageStage(std::initializer_list<StandInService*> services = {});
    ~HeroPageStage();
    HeroPageStage(const HeroPageStage&) = delete;
    HeroPageStage& operator=(const HeroPageStage&) = delete;

    // The hero record's fields as the sample database declares them: 1 to 2 and 4 to 23 text, 3 short,
    // 24 int, 25 to 34 byte; `changed` replaces the type of single fields.
    static std::vector<platform::FieldDeclaration>
    HeroFields(const std::vector<platform::FieldDeclaration>& changed = {});
    // A hero with `skins` skins whose pictures lie at \skins\<key>_large_<k>.png and
    // \skins\<key>_small_<k>.png under the game directory (fields 14 to 18 and 19 to 23).
    static platform::RecordValues Hero(const platform::Text& name, const platform::Text& key,
                                       double skins = 0);

    // Builds the database, opens it and sets HeroCount to the number of records.
    void OpenDatabase(const std::vector<platform::RecordValues>& records,
                      const std::vector<platform::FieldDeclaration>& fields = HeroFields());

    // Writes a PNG of one colour at a path relative to the game directory ("\skins\a.png").
    void WritePicture(const platform::Text& relativePath, QColor colour) const;
    // The hero's icon in the champions folder.
    void WriteIcon(const platform::Text& key, QColor colour) const;
    // Every skin picture of a hero (as Hero() names them): thumbnail k and large picture k in colours of
    // their own, told apart by SkinColour.
    void WriteSkinPictures(const platform::Text& key, int skins) const;
    static QColor SkinColour(int skin, bool large);

    StandInGameSite& GameSite() { return m_gameSite; }
    StandInServer& Server() { return m_server; }
    TemporaryProgramDirectory& Program() { return m_program; }
    const std::filesystem::path& GameDirectory() const { return m_game; }

  private:
    TemporaryProgramDirectory m_program;
    StandInServer m_server;
    StandInGameSite m_gameSite;
    std::filesystem::path m_game;
};

// The colour at the middle of the picture a bitmap handle stands for; invalid for no picture.
QColor BitmapColour(int bitmap);
// The colour at the middle of image file bytes; invalid for no picture.
QColor PictureColour(const platform::Bytes& picture);

} // namespace test
