#pragma once

// Every outside party of a demo run on one stand-in server: the notice, the cloud disk sharing each
// file of a folder, the message board, the picture hosts, the statistics page and the game site's
// weekly-free script.

#include "demo_content.h"
#include "support/stand_in_cloud_disk.h"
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
    // Throws std::runtime_error when the folder lacks the database share.
    DemoServices(DemoContent content, const std::filesystem::path& sharesFolder, int heroCount);

    // Listens on 127.0.0.1 (port 0: a free one) and fills in what depends on the address.
    void Start(int port);
    void Stop();

    // The settings.ini values that point the program at these services (all but DatabasePassword).
    std::vector<Setting> Settings() const;
    // Each share's file name and link, as a UTF-8 text.
    std::vector<std::pair<std::string, std::string>> ShareLinks() const;
    std::vector<test::RecordedRequest> Requests() const { return m_server.Requests(); }
    std::vector<test::BoardPost> BoardPosts() const { return m_board.Posts(); }

  private:
    void AddStatisticsPage();
    void AddFreeHeroScript();
    std::string PictureUrl(const std::string& path) const { return m_pictures.Url(path); }

    DemoContent m_content;
    std::vector<test::Share> m_shares;
    int m_heroCount;
    test::StandInServer m_server;
    test::StandInNotice m_notice;
    test::StandInCloudDisk m_disk;
    test::StandInMessageBoard m_board;
    test::StandInPictures m_pictures;
};

} // namespace demo
