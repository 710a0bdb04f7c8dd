/*
 * Checks that DecodedPicture turns encoded bytes into a QImage: opaque pictures come out as RGB32,
 * ones with alpha as premultiplied ARGB32, and bytes that hold no picture give a null image. The
 * helpers fill a 12 by 10 image with one colour and encode it in memory, and the tests decode it
 * again and compare size, format and a pixel.
 */
#include "platform/ui/decoded_picture.h"

#include <QBuffer>
#include <QColor>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::kit::DecodedPicture;

// Saves the image into the byte array through a QBuffer, in the Qt image format named by format.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Filled(QImage::Format format, QColor colour) {
    QImage image(12, 10, format);
    image.fill(colour);
    return image;
}

TEST(DecodedPicture, DecodesPicturesIntoTheFormThePainterDrawsFastest) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool picture;
        QImage::Format format;
        QColor centre;
    };
    const QByteArray png = Encoded(Filled(QImage::Format_RGB32, Qt::red), "PNG");
    const std::vector<Case> cases = {
        {"opaque PNG", png, true, QImage::Format_RGB32, Qt::red},
        {"PNG with alpha", Encoded(Filled(QImage::Format_ARGB32, QColor(0, 0, 255, 128)), "PNG"), true,
         QImage::Format_ARGB32_Premultiplied, QColor(0, 0, 255, 128)},
        {"JPEG", Encoded(Filled(QImage::Format_RGB32, Qt::white), "JPG"), true, QImage::Format_RGB32,
         Qt::white},
        {"no bytes", QByteArray(), false, QImage::Format_Invalid, {}},
        {"text", QByteArray("no picture at all"), false, QImage::Format_Invalid, {}},
        {"truncated PNG", png.left(20), false, QImage::Format_Invalid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture picture(c.bytes);
        const QImage& image = picture.Image();
        // A failed ASSERT ends the whole test, so a null image is never read below; rows that
        // expect no picture stop here through continue.
        ASSERT_EQ(!image.isNull(), c.picture);
        if (!c.picture)
            continue;
        EXPECT_EQ(image.size(), QSize(12, 10));
        EXPECT_EQ(image.format(), c.format);
        // Alpha premultiplied and back again loses a little.
        const QColor centre = image.pixelColor(6, 5);
        EXPECT_NEAR(centre.red(), c.centre.red(), 2);
        EXPECT_NEAR(centre.green(), c.centre.green(), 2);
        EXPECT_NEAR(centre.blue(), c.centre.blue(), 2);
        // Alpha must come through exactly; only the colour channels get the tolerance of 2.
        EXPECT_EQ(centre.alpha(), c.centre.alpha());
    }
}

TEST(DecodedPicture, NoPictureIsANullImage) {
    EXPECT_TRUE(DecodedPicture().Image().isNull());
}

// Colours run from (0, 255, 7) to (252, 3, 7), one per picture; emplace_back may move earlier
// pictures as the vector grows, and each must still hold its own pixels afterwards.
TEST(DecodedPicture, ManyPicturesDecodeSideBySide) {
    std::vector<DecodedPicture> pictures;
    for (int i = 0; i < 64; ++i)
        pictures.emplace_back(Encoded(Filled(QImage::Format_RGB32, QColor(i * 4, 255 - i * 4, 7)), "PNG"));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(pictures[i].Image().pixelColor(0, 0), QColor(i * 4, 255 - i * 4, 7)) << "picture " << i;
}

} // namespace
