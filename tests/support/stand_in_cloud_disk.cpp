/*
 * Stands in for a cloud disk's share flow, in the order the program walks it. A share link on the
 * disk host redirects to a share server named by the label. Verifying the access code issues a
 * session and its cookies, and the share page shows the nid and a download token and sets a visit
 * cookie. The download-file request checks all of these before it names the file URL, which serves
 * the bytes. Shares and sessions live in maps that every handler reads under one mutex.
 */
#include "support/stand_in_cloud_disk.h"

#include <algorithm>
#include <functional>

namespace test {
namespace {

// The host name without a port; Host() adds the server's port, and VerifyPassword scopes the
// session cookie to this domain.
const std::string DiskHostName = "disk.localhost";

// The value of `name` among name=value items joined by `separator`; items start after any spaces
// when `skipSpaces`.
std::string ItemValue(const std::string& items, char separator, const std::string& name, bool skipSpaces) {
    size_t start = 0;
    // Because the loop runs while start <= size, an empty last item is still looked at, so empty
    // input is one empty item; the first item that starts with name= wins.
    while (start <= items.size()) {
        size_t end = items.find(separator, start);
        std::string item = items.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An item that holds only spaces becomes empty, as find_first_not_of then yields npos.
        if (skipSpaces)
            item.erase(0, item.find_first_not_of(' '));
        // Example: in "SID=s1kab; LINK_OK=ab", split at ';' with skipSpaces, the name LINK_OK
        // matches the second item once its space is gone and yields "ab"; a missing name yields an
        // empty string.
        if (item.rfind(name + "=", 0) == 0)
            return item.substr(name.size() + 1);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// A value of a form body as the program posts it: name=value pairs joined by "&", not encoded.
std::string FormValue(const std::string& body, const std::string& name) {
    return ItemValue(body, '&', name, false);
}

// A request with no Cookie header gives an empty header, so every cookie reads as empty.
std::string CookieValue(const httplib::Request& request, const std::string& name) {
    return ItemValue(request.get_header_value("Cookie"), ';', name, true);
}

// JSON as the disk writes it: every slash escaped.
std::string EscapeSlashes(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '/')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

void Json(httplib::Response& response, const std::string& json) {
    response.set_content(json, "application/json; charset=utf-8");
}

} // namespace

StandInCloudDisk::StandInCloudDisk(std::string serverLabel) : m_label(std::move(serverLabel)) {}

void StandInCloudDisk::Register(StandInServer& server) {
    m_server = &server;
    // Host patterns are regular expressions, which is why the dots are escaped; every share route
    // lives on <label>.disk.localhost.
    const std::string disk = R"(disk\.localhost)";
    const std::string shareServer = m_label + R"(\.disk\.localhost)";
    // Turns a handler member into a route callback that calls it on this object.
    auto bind = [this](void (StandInCloudDisk::*handler)(const httplib::Request&, httplib::Response&)) {
        return [this, handler](const httplib::Request& request, httplib::Response& response) {
            (this->*handler)(request, response);
        };
    };
    // A single path segment on the disk host is taken as the share code.
    server.Get(disk, "/([^/]+)", bind(&StandInCloudDisk::ShareUrl));
    server.Post(shareServer, "/share/verifyPassword", bind(&StandInCloudDisk::VerifyPassword));
    server.Get(shareServer, "/share/([^/]+)", bind(&StandInCloudDisk::SharePage));
    server.Post(shareServer, "/share/downloadfile/", bind(&StandInCloudDisk::DownloadFile));
    server.Get(shareServer, "/file/([^/]+)", bind(&StandInCloudDisk::File));
}

void StandInCloudDisk::AddShare(const Share& share) {
    // A share with the same code is replaced; the lock is needed because the handlers read
    // m_shares.
    std::lock_guard lock(m_mutex);
    m_shares[share.shareCode] = share;
}

std::string StandInCloudDisk::Host() const {
    return m_server->HostAndPort(DiskHostName);
}

std::string StandInCloudDisk::ShareLink(const std::string& shareCode, const std::string& accessCode) const {
    // The share URL on the disk host, two spaces, the separator text, then the access code.
    return "http://" + Host() + "/" + shareCode + "  访问密码 " + accessCode;
}

std::string StandInCloudDisk::FileUrl(const std::string& shareCode) const {
    return ServerUrl() + FilePath(shareCode);
}

std::string StandInCloudDisk::FilePath(const std::string& shareCode) {
    return "/file/" + Nid(shareCode);
}

std::string StandInCloudDisk::ServerUrl() const {
    return "http://" + m_label + "." + Host();
}

std::string StandInCloudDisk::Nid(const std::string& shareCode) {
    // The hash, taken mod 900000000 and plus 100000000, falls between 100000000 and 999999999, a
    // nine-digit id. It stays the same for a code within one process, which DownloadFile and File
    // rely on.
    return std::to_string(std::hash<std::string>{}(shareCode) % 900000000 + 100000000);
}

void StandInCloudDisk::ShareUrl(const httplib::Request& request, httplib::Response& response) {
    std::string code = request.matches[1];
    {
        // Only the existence of the share is checked under the lock; the redirect is built after
        // the lock is released.
        std::lock_guard lock(m_mutex);
        if (!m_shares.count(code)) {
            response.status = 404;
            response.set_content("share not found", "text/plain");
            return;
        }
    }
    // 302 to /share/<code> on the share server, where the page is refused until the access code is
    // verified.
    response.set_redirect(ServerUrl() + "/share/" + code, 302);
    response.set_content("<html><body>moved</body></html>", "text/html");
}

void StandInCloudDisk::VerifyPassword(const httplib::Request& request, httplib::Response& response) {
    std::string code = FormValue(request.body, "shorturl");
    std::string password = FormValue(request.body, "linkpassword");
    std::lock_guard lock(m_mutex);
    auto share = m_shares.find(code);
    // An unknown code and a wrong password get the same refusal, with errno -9.
    if (share == m_shares.end() || share->second.accessCode != password) {
        // "\u5bc6\u7801\u9519\u8bef": 密码错误
        Json(response, R"({"errno":-9,"err_msg":"\u5bc6\u7801\u9519\u8bef"})");
        return;
    }
    // Example: the first success, for code ab, gives session s1kab and token dpt1x followed by
    // ab's nid; m_issued keeps ids unique when a code is verified again.
    std::string session = "s" + std::to_string(++m_issued) + "k" + code;
    m_sessions[session] = Session{code, "dpt" + std::to_string(m_issued) + "x" + Nid(code)};
    // SID holds for the disk's whole domain and LINK_OK for /share paths, which covers the share
    // page and the download-file request.
    response.set_header("Set-Cookie", "SID=" + session + "; path=/; domain=" + DiskHostName + "; HttpOnly");
    response.set_header("Set-Cookie", "LINK_OK=" + code + "; max-age=600; path=/share");
    Json(response, R"({"errno":0,"err_msg":"\u64cd\u4f5c\u6210\u529f"})");
}

// Both callers already hold m_mutex. The session counts only if the LINK_OK cookie names the share
// the session was issued for.
std::optional<StandInCloudDisk::Session> StandInCloudDisk::SessionOf(const httplib::Request& request) const {
    auto session = m_sessions.find(CookieValue(request, "SID"));
    if (session == m_sessions.end() || CookieValue(request, "LINK_OK") != session->second.shareCode)
        return std::nullopt;
    return session->second;
}

void StandInCloudDisk::SharePage(const httplib::Request& request, httplib::Response& response) {
    std::string code = request.matches[1];
    std::lock_guard lock(m_mutex);
    auto share = m_shares.find(code);
    auto session = SessionOf(request);
    // 403 unless the share exists and the request's session was verified for this very code.
    if (share == m_shares.end() || !session || session->shareCode != code) {
        response.status = 403;
        response.set_content("<html><body>access code required</body></html>", "text/html; charset=utf-8");
        return;
    }
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                       share->second.fileName +
                       "</title></head>\n<body>\n<script type=\"text/javascript\">\nvar shareInfo = {\n"
                       "    nid : '" +
                       Nid(code) + "',\n";
    // With pageOmitsName the script has no name line, and the file name stays only in the title.
    if (!share->second.pageOmitsName)
        page += "    name : '" + share->second.fileName + "',\n";
    // size is the shared file's byte count; the token is the one VerifyPassword issued for this
    // session.
    page += "    size : " + std::to_string(share->second.fileBytes.size()) +
            ",\n    download_permit_token: '" + session->token + "'\n};\n</script>\n</body></html>\n";
    // The page marks the visit, and the download-file request wants to see that mark.
    response.set_header("Set-Cookie", "PAGE_SEEN=1; path=/");
    response.set_content(page, "text/html; charset=utf-8");
}

void StandInCloudDisk::DownloadFile(const httplib::Request& request, httplib::Response& response) {
    std::string code = FormValue(request.body, "shorturl");
    std::lock_guard lock(m_mutex);
    auto session = SessionOf(request);
    // Valid only with a session for this share, the PAGE_SEEN cookie from SharePage, the share's
    // nid and the session's token; any miss gives errno -20.
    bool valid = session && session->shareCode == code && CookieValue(request, "PAGE_SEEN") == "1" &&
                 FormValue(request.body, "nid") == Nid(code) &&
                 FormValue(request.body, "download_permit_token") == session->token;
    if (!valid) {
        Json(response, R"({"errno":-20,"err_msg":"\u94fe\u63a5\u5df2\u5931\u6548"})");
        return;
    }
    // The download URL points at /file/<nid> on the share server, with its slashes escaped as the
    // disk writes them.
    Json(response, "{\"errno\":0,\"downloadurl\":\"" + EscapeSlashes(FileUrl(code)) + "\",\"expires\":600}");
}

void StandInCloudDisk::File(const httplib::Request& request, httplib::Response& response) {
    std::string nid = request.matches[1];
    std::string bytes;
    {
        std::lock_guard lock(m_mutex);
        // The share is found by computing each code's Nid again; if two codes have the same id,
        // the first in code order is served.
        auto share = std::find_if(m_shares.begin(), m_shares.end(),
                                  [&](const auto& entry) { return Nid(entry.first) == nid; });
        if (share == m_shares.end()) {
            response.status = 404;
            return;
        }
        // The bytes are copied so that serving them runs without the lock.
        bytes = share->second.fileBytes;
    }
    // ServeBytes answers from these bytes, byte ranges included.
    m_server->ServeBytes(request, response, bytes);
}

} // namespace test
