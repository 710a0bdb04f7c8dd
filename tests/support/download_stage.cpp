/*
 * Sets up a stage for download tests. The constructor starts the runtime, loads the main window,
 * creates the texture folder and points the program state's game directory at the stage's game
 * folder. It then creates the downloader and registers a "/files/" route before starting the
 * server. Serve fills a name-to-bytes map under a mutex, and the route reads that map on the
 * server's threads. The destructor undoes the setup: the downloader goes first, then the database
 * is closed, then the game directory in the state is cleared. The hero database helpers write a
 * one-record database file and can open it as the program's database.
 */
#include "support/download_stage.h"

#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/storage/record_db_builder.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/ui_session.h"

#include <fstream>
#include <stdexcept>

namespace test {

DownloadStage::DownloadStage(std::initializer_list<StandInService*> services)
    : m_game(m_program.Path() / "game") {
    StartRuntimeOnce();
    if (!platform::LoadWindow(state::MainWindow, false))
        throw std::runtime_error("the main window cannot be loaded");
    std::filesystem::create_directories(TextureFolder());
    state::GameDirectory = platform::PathText(m_game);
    state::DatabaseLoaded = 0;
    // The downloader is created only after the window is loaded and the game directory is set, and
    // it is the first thing the destructor releases.
    m_downloader.emplace();
    // The capture is everything after "/files/": a GET of "/files/a.zip" looks up the key "a.zip".
    m_server.Get("", "/files/(.+)", [this](const httplib::Request& request, httplib::Response& response) {
        std::string bytes;
        {
            // The bytes are copied under the lock so ServeBytes runs without holding it, and Serve
            // can add files while a response is being sent.
            std::lock_guard lock(m_mutex);
            auto found = m_files.find(request.matches[1]);
            if (found == m_files.end()) {
                // A name never passed to Serve gets 404 with no body.
                response.status = 404;
                return;
            }
            bytes = found->second;
        }
        m_server.ServeBytes(request, response, bytes);
    });
    for (StandInService* service : services)
        m_server.Add(*service);
    m_server.Start();
}

DownloadStage::~DownloadStage() {
    // First the downloader: a completion still running reads the database and the game directory.
    m_downloader.reset();
    platform::DbClose();
    state::GameDirectory = platform::Text();
}

std::string DownloadStage::Serve(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(m_mutex);
    // Serving a name again replaces its bytes; later requests get the new ones.
    m_files[name] = bytes;
    return m_server.Url("/files/" + name);
}

std::filesystem::path DownloadStage::TextureFolder() const {
    return m_game / "Game" / "DATA" / "Menu" / "Textures";
}

platform::Text DownloadStage::GameFolderText() const {
    // The Text forms join with backslashes and end with one, unlike TextureFolder, which uses
    // std::filesystem joins.
    return platform::PathText(m_game) + "\\Game\\";
}

platform::Text DownloadStage::TextureFolderText() const {
    return platform::PathText(m_game) + "\\Game\\DATA\\Menu\\Textures\\";
}

std::string DownloadStage::HeroDatabase(const std::filesystem::path& path, const platform::Text& password,
                                        const platform::Text& heroName) {
    std::string error;
    // The database has one record: field 1 is the hero's name, and field 24 is declared Int and
    // given 0.0. On failure the builder's message lands in error.
    if (!platform::BuildRecordDatabase(path, password,
                                       {{1, platform::FieldType::String}, {24, platform::FieldType::Int}},
                                       {{{1, heroName}, {24, 0.0}}}, &error))
        throw std::runtime_error("cannot build the hero database: " + error);
    return ReadFile(path);
}

bool DownloadStage::OpenHeroDatabase(const platform::Text& password, const platform::Text& heroName) {
    // The password goes into the settings before the database is opened with it.
    m_program.SetSetting("DatabasePassword", password);
    const std::filesystem::path path = m_program.Path() / "heroes.edb";
    // The returned bytes are not needed here; DbOpen reads the file just written.
    HeroDatabase(path, password, heroName);
    return platform::DbOpen(platform::PathText(path), password);
}

std::string DownloadStage::ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file in binary; a file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace test
