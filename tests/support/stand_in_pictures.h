#pragma once

// The picture hosts behind the advertisement and preview pictures: GET /<path> on
// "pictures.localhost:<port>" answers with the picture's bytes as they were added.

#include "support/stand_in_server.h"

#include <map>
#include <mutex>
#include <string>

namespace test {

class StandInPictures : public StandInService {
  public:
    void Register(StandInServer& server) override;
    // Pictures may be added at any time; a path not added answers 404 with a small text body.
    void AddPicture(const std::string& path, std::string bytes, std::string contentType = "image/jpeg");

    // "http://pictures.localhost:<port>" + path. Valid once the server has started.
    std::string Url(const std::string& path) const;

  private:
    void Picture(const httplib::Request& request, httplib::Response& response);

    StandInServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<std::string, std::string>> m_pictures; // path: bytes, content type
};

// A picture of one colour made at run time, as image file bytes ("JPEG" or "PNG").
std::string MakePicture(int width, int height, const char* format = "JPEG", unsigned rgb = 0x3366cc);

} // namespace test
