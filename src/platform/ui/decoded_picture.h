#pragma once

// A picture decoded on a worker thread. A control starts the decoding when it is made or given new
// bytes and takes the result when it paints, so that building a window never waits for its pictures
// and a window's pictures are decoded side by side.

#include <QByteArray>
#include <QImage>
#include <future>

namespace platform::kit {

class DecodedPicture {
  public:
    // No picture.
    DecodedPicture() = default;
    // Starts decoding image file bytes (PNG, JPEG, ...); bytes that are no picture give none.
    explicit DecodedPicture(QByteArray bytes);

    // The picture, null when there is none; waits for the decoding the first time.
    const QImage& Image() const;

  private:
    std::shared_future<QImage> m_image;
};

// The bytes of a file compiled into the program, such as "pictures/logo.png"; empty when there is
// none of that name.
QByteArray ResourceBytes(const QString& name);

} // namespace platform::kit
