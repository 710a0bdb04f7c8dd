#pragma once

// The cloud note service that carries the maker's notice: GET /yws/public/note/<id> on
// "notice.localhost:<port>" answers with JSON whose "content" is the note's rich text, string-escaped
// (a quote as \", the slash of a closing tag as \/), in UTF-8.

#include "platform/text/text.h"
#include "support/stand_in_server.h"

#include <array>
#include <mutex>
#include <string>

namespace test {

// What the maker writes into the note, as GBK texts; each value goes in verbatim behind its key.
struct NoticeNote {
    platform::Text programVersion = "5";
    platform::Text officialSite = "http://www.site.localhost/";
    platform::Text dataVersion = "0";
    platform::Text shareCode; // shown as https://<cloud disk host>/<share code> in a span
    platform::Text accessCode;
    platform::Text heroCount = "0";
    platform::Text updatePrompt;
    std::array<platform::Text, 8> adCaptions;
    std::array<platform::Text, 8> adLinks;
    std::array<platform::Text, 4> pictureLinks;
    std::array<platform::Text, 4> pictureAddresses;
};

// The note as rich text, then escaped as the service's reply carries it: the GBK text the program
// sees once it has converted the reply. Links end with the runs of bars the maker uses: two for
// link 1, eight for link 2, four for links 3 to 8.
platform::Text EscapedNotice(const NoticeNote& note, const std::string& cloudDiskHost);

class StandInNotice : public StandInService {
  public:
    explicit StandInNotice(std::string noteId = "5c0ffee0123456789abcdef012345678");

    void Register(StandInServer& server) override;
    // The GBK document to serve inside the reply's "content" (already escaped); may change any time.
    void SetDocument(const platform::Text& escapedDocument);

    // The NoticeHost setting: "notice.localhost:<port>". Valid once the server has started.
    std::string Host() const;
    const std::string& NoteId() const { return m_noteId; }

  private:
    void Note(const httplib::Request& request, httplib::Response& response);

    std::string m_noteId;
    StandInServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    platform::Text m_document;
};

} // namespace test
