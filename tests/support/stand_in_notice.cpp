/*
 * Builds the notice note and serves it. EscapedNotice lays the note's values out as rich-text
 * paragraphs in a fixed order and escapes the result. SetDocument stores that GBK text under a
 * mutex, and each request wraps it, converted to UTF-8, in the service's JSON.
 */
#include "support/stand_in_notice.h"

#include "platform/text/charset.h"

namespace test {
namespace {

using platform::Text;

// GBK trail bytes never fall on '"' or '/', so the bytes can be escaped one by one.
Text Escape(const Text& html) {
    Text escaped;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '"')
            escaped += '\\';
        else if (html[i] == '/' && i > 0 && html[i - 1] == '<')
            escaped += '\\';
        escaped += html[i];
    }
    return escaped;
}

Text Paragraph(const Text& content) {
    return "<p style=\"margin:0\">" + content + "</p>";
}

Text Number(std::size_t n) {
    return std::to_string(n);
}

} // namespace

Text EscapedNotice(const NoticeNote& note, const std::string& cloudDiskHost) {
    // Index i holds the bars that end link i + 1.
    static const std::array<const char*, 8> linkEnds = {"||",   "||||||||", "||||", "||||",
                                                        "||||", "||||",     "||||", "||||"};
    Text html = "<div class=\"note\">";
    html += Paragraph("版本号=" + note.programVersion + "||");
    html += Paragraph("官方网站=<a href=\"" + note.officialSite + "\" target=\"_blank\">" +
                      note.officialSite + "</a>");
    html += Paragraph("广告数据是否更新=" + note.dataVersion + "||");
    html += Paragraph("数据库：<span style=\"color:#333\">https://" + cloudDiskHost + "/" + note.shareCode +
                      "</span>");
    html += Paragraph("访问密码" + note.accessCode + "||");
    html += Paragraph("英雄数量=" + note.heroCount + "||");
    html += Paragraph("更新提示=" + note.updatePrompt + "||");
    // Caption and link alternate for each of the eight slots, numbered from 1; then come four
    // picture links and four picture addresses.
    for (std::size_t i = 0; i < 8; ++i) {
        html += Paragraph("文字广告位" + Number(i + 1) + "=" + note.adCaptions[i] + "||");
        html += Paragraph("文字广告位链接" + Number(i + 1) + "=" + note.adLinks[i] + linkEnds[i]);
    }
    for (std::size_t i = 0; i < 4; ++i)
        html += Paragraph("图片广告位" + Number(i + 1) + "=" + note.pictureLinks[i] + "||");
    for (std::size_t i = 0; i < 4; ++i)
        html += Paragraph("广告位图片" + Number(i + 1) + "=" + note.pictureAddresses[i] + "||");
    html += "</div>";
    // Escaping runs over the whole assembled text, so quotes inside the values are escaped too.
    return Escape(html);
}

StandInNotice::StandInNotice(std::string noteId) : m_noteId(std::move(noteId)) {}

void StandInNotice::Register(StandInServer& server) {
    m_server = &server;
    server.Get(
        R"(notice\.localhost)", "/yws/public/note/" + m_noteId,
        [this](const httplib::Request& request, httplib::Response& response) { Note(request, response); });
}

void StandInNotice::SetDocument(const Text& escapedDocument) {
    std::lock_guard lock(m_mutex);
    m_document = escapedDocument;
}

std::string StandInNotice::Host() const {
    return m_server->HostAndPort("notice.localhost");
}

void StandInNotice::Note(const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(m_mutex);
    // The document goes in with no further escaping, which is why callers pass it already escaped;
    // before any SetDocument the content is empty.
    response.set_content(R"({"p":"/yws/public/note/)" + m_noteId + R"(","tl":"notice","content":")" +
                             platform::GbkToUtf8(m_document) + R"(","v":3})",
                         "application/json; charset=utf-8");
}

} // namespace test
