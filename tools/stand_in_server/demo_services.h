#pragma once

// Every outside party of a demo run on one stand-in server: the notice, the cloud disk sharing each
// file of a folder and the hero database it publishes, the message board, the picture hosts, the
// statistics page and the game site's weekly-free script.

#include "demo_content.h"
#include "support/stand_in_cloud_disk.h"
#include "support/stand_in_game_site.h"
#include "support/stand_in_message_board.h"
#include "support/stand_in_notice.h"
#include "support/stand_in_pictures.h"
#include "support/stand_in_server.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace demo {

using Setting = std::pair<std::string, std::string>;

class DemoServices {
  public:
    // `database` describes the hero database (hero_description.h), `password` (GBK) is its password.
    DemoServices(DemoContent content, const std::filesystem::path& sharesFolder,
                 std::filesystem::path database, std::string password);

    // Listens on 127.0.0.1 (port 0: a free one) and fills in what depends on the address: the hero
    // database, whose share links name this cloud disk, is written into the shares folder and
    // shared, and the notice names it. Throws std::runtime_error when the database cannot be made.
    void Start(int port);
    void Stop();

    // The settings.ini values that point the program at these services (all but DatabasePassword).
    std::vector<Setting> Settings() const;
    // Each share's file name and link, as a UTF-8 text.
    std::vector<std::pair<std::string, std::string>> ShareLinks() const;
    // The path on the share server at which the file of that name downloads.
    std::string FilePathOf(const std::string& fileName) const;
    // From now on the file of that name downloads slowly, a few kilobytes a second, so that its
    // progress can be watched.
    void ServeSlowly(const std::string& fileName);
    std::vector<test::RecordedRequest> Requests() const { return m_server.Requests(); }
    std::vector<test::BoardPost> BoardPosts() const { return m_board.Posts(); }

  private:
    // The share of the folder's file NAME; throws std::runtime_error when there is none.
    const test::Share& ShareOf(const std::string& fileName) const;
    // A text "share:NAME" of the description is the link of the share of the folder's file NAME.
    std::string ShareLinkFor(const std::string& text) const;
    void PublishDatabase();
    void AddStatisticsPage();
    std::string PictureUrl(const std::string& path) const { return m_pictures.Url(path); }

    DemoContent m_content;
    std::filesystem::path m_sharesFolder;
    std::filesystem::path m_database;
    std::string m_password;
    std::vector<test::Share> m_shares;
    std::size_t m_heroCount = 0;
    test::StandInServer m_server;
    test::StandInNotice m_notice;
    test::StandInCloudDisk m_disk;
    test::StandInMessageBoard m_board;
    test::StandInPictures m_pictures;
    test::StandInGameSite m_gameSite;
};

} // namespace demo
