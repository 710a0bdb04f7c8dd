#pragma once

// The stage for tests of downloads and their completion: a program directory, a game directory with
// its Game and menu texture folders, the one downloader of the program state, a file server on
// loopback and the main window, whose timers, bars, labels and buttons the downloads drive.

#include "platform/text/text.h"
#include "support/program_downloader.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"

#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>

namespace test {

class DownloadStage {
  public:
    // The services join the file server before it starts; they must outlive the stage.
    explicit DownloadStage(std::initializer_list<StandInService*> services = {});
    ~DownloadStage();
    DownloadStage(const DownloadStage&) = delete;
    DownloadStage& operator=(const DownloadStage&) = delete;

    // Serves `bytes` at "/files/<name>" (with byte ranges); gives the address.
    std::string Serve(const std::string& name, const std::string& bytes);
    StandInServer& Server() { return m_server; }
    TemporaryProgramDirectory& Program() { return m_program; }

    const std::filesystem::path& GameDirectory() const { return m_game; }
    std::filesystem::path TextureFolder() const;
    // GameDirectory + "\Game\", as a caller passes it to StartDownload.
    platform::Text GameFolderText() const;
    platform::Text TextureFolderText() const;

    // Writes a hero database of one record, field 1 the hero's name (text) and field 24 the applied
    // skin, and returns its bytes.
    static std::string HeroDatabase(const std::filesystem::path& path, const platform::Text& password,
                                    const platform::Text& heroName);
    // Such a database as heroes.edb in the program directory, its password in the settings, open as
    // the program's database; false when it does not open.
    bool OpenHeroDatabase(const platform::Text& password, const platform::Text& heroName);

    // Handles events until the downloader has returned from its last event; false on time-out.
    static bool WaitUntilIdle() { return ProgramDownloader::WaitUntilIdle(); }

    static std::string ReadFile(const std::filesystem::path& path);

  private:
    TemporaryProgramDirectory m_program;
    StandInServer m_server;
    std::filesystem::path m_game;
    std::optional<ProgramDownloader> m_downloader;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
};

} // namespace test
