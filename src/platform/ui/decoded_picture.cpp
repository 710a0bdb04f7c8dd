#include "platform/ui/decoded_picture.h"

#include <QFile>
#include <QThreadPool>
#include <memory>

namespace platform::kit {
namespace {

// Two threads decode a window's pictures in well under the time the window takes to be built and
// shown; more would only be more threads for the UI thread to start and to compete with. Never
// destroyed: a decoding may still run while the process ends.
QThreadPool& Decoders() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(2);
        return threads;
    }();
    return *pool;
}

} // namespace

DecodedPicture::DecodedPicture(QByteArray bytes) {
    if (bytes.isEmpty())
        return;
    auto promise = std::make_shared<std::promise<QImage>>();
    m_image = promise->get_future().share();
    Decoders().start([promise, bytes = std::move(bytes)] {
        QImage image = QImage::fromData(bytes);
        // The form the painter draws fastest, which a pixmap would take on the UI thread.
        if (!image.isNull())
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
        promise->set_value(std::move(image));
    });
}

const QImage& DecodedPicture::Image() const {
    static const QImage none;
    return m_image.valid() ? m_image.get() : none;
}

QByteArray ResourceBytes(const QString& name) {
    QFile file(":/" + name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace platform::kit
