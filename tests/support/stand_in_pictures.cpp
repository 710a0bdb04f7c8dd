/*
 * Serves picture bytes kept in memory for the host pictures.localhost and makes one-colour
 * pictures to serve. Register keeps the server for Url and adds one GET route whose path group is
 * the key into the picture map. AddPicture fills that map under the mutex, because the handler
 * reads it on a server worker thread.
 */
#include "support/stand_in_pictures.h"

#include <QBuffer>
#include <QImage>

namespace test {

void StandInPictures::Register(StandInServer& server) {
    m_server = &server;
    server.Get(
        R"(pictures\.localhost)", "(/.*)",
        [this](const httplib::Request& request, httplib::Response& response) { Picture(request, response); });
}

void StandInPictures::AddPicture(const std::string& path, std::string bytes, std::string contentType) {
    std::lock_guard lock(m_mutex);
    m_pictures[path] = {std::move(bytes), std::move(contentType)};
}

std::string StandInPictures::Url(const std::string& path) const {
    return m_server->Url(path, "pictures.localhost");
}

void StandInPictures::Picture(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(m_mutex);
    // matches[1] is the whole path, e.g. "/ads/1.jpg", so pictures are added under paths with
    // their leading slash.
    auto found = m_pictures.find(request.matches[1]);
    if (found == m_pictures.end()) {
        response.status = 404;
        response.set_content("no such picture", "text/plain");
        return;
    }
    response.set_content(found->second.first, found->second.second);
}

std::string MakePicture(int width, int height, const char* format, unsigned rgb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

} // namespace test
