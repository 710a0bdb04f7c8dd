#pragma once

// The hosted message board that receives the program's feedback: POST /index.php?action=savecontent
// on "board.localhost:<port>" with a form body. Every post is recorded with its fields decoded
// ("+" and %XX undone), as the bytes the program encoded.

#include "support/stand_in_server.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct BoardPost {
    std::string body;                                        // as received
    std::vector<std::pair<std::string, std::string>> fields; // decoded, in the body's order
    // The decoded value of the first field of that name; empty when there is none.
    std::string Field(const std::string& name) const;
};

class StandInMessageBoard : public StandInService {
  public:
    void Register(StandInServer& server) override;
    // The MessageBoardHost setting. Valid once the server has started.
    std::string Host() const;
    std::vector<BoardPost> Posts() const;

  private:
    void SaveContent(const httplib::Request& request, httplib::Response& response);

    StandInServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    std::vector<BoardPost> m_posts;
};

// application/x-www-form-urlencoded undone: "+" is a space, %XX a byte; a malformed escape stays.
std::string FormDecode(const std::string& text);

} // namespace test
