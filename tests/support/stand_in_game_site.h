#pragma once

// The game publisher's site as far as the program uses it: GET /biz/hero/free.js on
// "game.localhost:<port>", the script that lists the week's free heroes, served as bytes.

#include "support/stand_in_server.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace test {

class StandInGameSite : public StandInService {
  public:
    // The script as the site writes it: each hero's name (UTF-8) with every character beyond ASCII
    // as a \uXXXX escape, and its icon key as "<key>.png".
    static std::string WeeklyFreeScript(const std::vector<std::pair<std::string, std::string>>& heroes);

    void Register(StandInServer& server) override;
    // The body to serve from now on.
    void SetScript(std::string script);

    // The GameSiteHost setting: "game.localhost:<port>". Valid once the server has started.
    std::string Host() const;

  private:
    StandInServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    std::string m_script;
};

} // namespace test
