/*
 * Records each feedback post sent to board.localhost. The one route checks the full target, then
 * stores the raw body and its fields decoded by FormDecode. The list is kept under a mutex, so
 * Posts can copy it while the server is running.
 */
#include "support/stand_in_message_board.h"

namespace test {
namespace {

const std::string BoardHost = "board.localhost";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any other character makes the escape malformed, and FormDecode then keeps it as it is.
    return -1;
}

std::vector<std::pair<std::string, std::string>> DecodeFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // The <= test gives an empty body one empty field and a trailing & one more. A pair without =
    // gets an empty value, and only the first = splits, so a value may hold =.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos)
            fields.emplace_back(FormDecode(pair), "");
        else
            fields.emplace_back(FormDecode(pair.substr(0, equals)), FormDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

} // namespace

std::string FormDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the %; otherwise the % is copied as it is. Example:
        // a%2Bb+c decodes to a+b c. Multibyte characters come back byte by byte, in whatever
        // encoding was sent.
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string BoardPost::Field(const std::string& name) const {
    // Fields keep the body's order, so of a repeated name the first one wins.
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

void StandInMessageBoard::Register(StandInServer& server) {
    m_server = &server;
    server.Post(BoardHost, "/index\\.php",
                [this](const httplib::Request& request, httplib::Response& response) {
                    SaveContent(request, response);
                });
}

std::string StandInMessageBoard::Host() const {
    return m_server->HostAndPort(BoardHost);
}

std::vector<BoardPost> StandInMessageBoard::Posts() const {
    std::lock_guard lock(m_mutex);
    return m_posts;
}

void StandInMessageBoard::SaveContent(const httplib::Request& request, httplib::Response& response) {
    // The query is part of the compared target, so any other action or extra parameter gets a 404
    // and is not recorded.
    if (request.target != "/index.php?action=savecontent") {
        response.status = 404;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_posts.push_back(BoardPost{request.body, DecodeFields(request.body)});
    }
    response.set_content("<html><body>ok</body></html>", "text/html; charset=utf-8");
}

} // namespace test
