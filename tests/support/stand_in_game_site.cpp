/*
 * Serves a script, which the test can change, on game.localhost and builds such scripts from hero
 * names and icon keys. The route reads the body under the same mutex that SetScript writes it
 * under, and the body is empty until the first SetScript.
 */
#include "support/stand_in_game_site.h"

#include <QString>
#include <cstdio>

namespace test {

std::string
StandInGameSite::WeeklyFreeScript(const std::vector<std::pair<std::string, std::string>>& heroes) {
    std::string script = "var freeHeroes={\"data\":[";
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        std::string name;
        for (QChar character : QString::fromStdString(heroes[i].first)) {
            const char16_t unit = character.unicode();
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            name += unit < 0x80 ? std::string(1, static_cast<char>(unit)) : escape;
        }
        // A comma goes before every entry except the first.
        script += (i ? "," : "") + std::string("{\"name\":\"") + name + "\",\"image\":{\"full\":\"" +
                  heroes[i].second + ".png\"}}";
    }
    return script + "]};";
}

void StandInGameSite::Register(StandInServer& server) {
    m_server = &server;
    server.Get(R"(game\.localhost)", "/biz/hero/free.js",
               [this](const httplib::Request&, httplib::Response& response) {
                   std::lock_guard lock(m_mutex);
                   response.set_content(m_script, "application/javascript");
               });
}

void StandInGameSite::SetScript(std::string script) {
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
}

std::string StandInGameSite::Host() const {
    return m_server->HostAndPort("game.localhost");
}

} // namespace test
