#pragma once

// The stage for tests of applying and clearing skins: the hero page's stage with the stand-in cloud
// disk on its server, a Game folder in its game directory, the program's one downloader, and the
// routines of the hero page and of its two skin buttons bound.

#include "platform/storage/record_db_builder.h"
#include "platform/text/text.h"
#include "support/hero_page_stage.h"
#include "support/program_downloader.h"
#include "support/stand_in_cloud_disk.h"

#include <filesystem>
#include <string>
#include <vector>

namespace test {

class SkinStage {
  public:
    SkinStage();
    SkinStage(const SkinStage&) = delete;
    SkinStage& operator=(const SkinStage&) = delete;

    HeroPageStage& Page() { return m_page; }
    StandInCloudDisk& Disk() { return m_disk; }
    StandInServer& Server() { return m_page.Server(); }

    // Shares `bytes` under `shareCode` as the file `fileName` (UTF-8, as the share page names it);
    // the link as the database holds it.
    platform::Text ShareSkin(const std::string& shareCode, const std::string& fileName,
                             const std::string& bytes);
    // A hero as HeroPageStage::Hero makes it, one skin per link, the links in fields 4 on.
    static platform::RecordValues Hero(const platform::Text& name, const platform::Text& key,
                                       const std::vector<platform::Text>& links);

    // <game directory>/Game, and a file there by its UTF-8 name.
    std::filesystem::path GameFolder() const;
    std::filesystem::path InGameFolder(const std::string& fileName) const;
    // The game's pack list, Game\ClientZips.txt: its bytes, empty when there is no such file.
    std::string PackList() const;

    // The user's clicks: an item of the hero list, of the weekly-free strip, of the skin list, and
    // 应用皮肤.
    static void ClickHero(int item);
    static void ClickWeeklyHero(int item);
    static void ClickSkin(int item);
    static void ClickApply();
    // The hero list's item shows the applied mark.
    static bool HeroMarked(int item);
    // The pack list that lists `name` (GBK) after the base list.
    static platform::Text Listed(const platform::Text& name);

    // The requests the servers received whose target begins with `prefix`.
    int Requests(const std::string& prefix);
    // Handles events until 按钮EX1 takes clicks again and the downloader is idle.
    static bool WaitForApplyEnd();

  private:
    StandInCloudDisk m_disk;
    HeroPageStage m_page{&m_disk};
    // Destroyed first: a completion still running writes the controls and reads the database.
    ProgramDownloader m_downloader;
};

} // namespace test
