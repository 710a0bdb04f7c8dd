#pragma once

// The cloud disk whose share links the program resolves. Its host (the CloudDiskHost setting) is
// "disk.localhost:<port>"; each share lives on a server "<label>.disk.localhost:<port>":
//   GET  /<share code>                 on the disk host: 302 to http://<label>.<host>/share/<share code>
//   POST /share/verifyPassword         shorturl, linkpassword: JSON with the escaped success word and
//                                      the session cookies, or a JSON refusal
//   GET  /share/<share code>           with the session cookies: the share page (UTF-8), whose script
//                                      holds nid, name and download_permit_token
//   POST /share/downloadfile/          with the cookies, shorturl, nid, download_permit_token: JSON
//                                      whose "downloadurl" writes its slashes as "\/"
//   GET  /file/<nid>                   the file, with byte ranges

#include "support/stand_in_server.h"

#include <map>
#include <mutex>
#include <string>

namespace test {

struct Share {
    std::string shareCode;
    std::string accessCode;
    std::string fileName; // UTF-8, as the share page carries it
    std::string fileBytes;
    bool pageOmitsName = false;
};

class StandInCloudDisk : public StandInService {
  public:
    explicit StandInCloudDisk(std::string serverLabel = "pan7");

    void Register(StandInServer& server) override;
    // Shares may be added at any time.
    void AddShare(const Share& share);

    // The CloudDiskHost setting: "disk.localhost:<port>". Valid once the server has started.
    std::string Host() const;
    // The share's link as the program stores it (a GBK text): share URL, separator, access code.
    std::string ShareLink(const std::string& shareCode, const std::string& accessCode) const;
    // The address the download-file request answers with for this share, and its path.
    std::string FileUrl(const std::string& shareCode) const;
    static std::string FilePath(const std::string& shareCode);
    const std::string& ServerLabel() const { return m_label; }

  private:
    struct Session {
        std::string shareCode;
        std::string token;
    };

    void ShareUrl(const httplib::Request& request, httplib::Response& response);
    void VerifyPassword(const httplib::Request& request, httplib::Response& response);
    void SharePage(const httplib::Request& request, httplib::Response& response);
    void DownloadFile(const httplib::Request& request, httplib::Response& response);
    void File(const httplib::Request& request, httplib::Response& response);
    // The session that the request's cookies name, if any.
    std::optional<Session> SessionOf(const httplib::Request& request) const;
    std::string ServerUrl() const;
    static std::string Nid(const std::string& shareCode);

    std::string m_label;
    StandInServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    std::map<std::string, Share> m_shares;     // by share code
    std::map<std::string, Session> m_sessions; // by session id
    int m_issued = 0;
};

} // namespace test
