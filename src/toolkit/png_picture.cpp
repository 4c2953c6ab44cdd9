#include "toolkit/png_picture.h"

#include <png.h>

#include <QFile>

QImage ReadPngPicture(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray content = file.readAll();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, content.constData(),
                                          static_cast<std::size_t>(content.size()))) {
        return {};
    }
    // QImage's ARGB32 holds each pixel as the 32-bit value 0xAARRGGBB, not premultiplied.
    image.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage picture(static_cast<int>(image.width), static_cast<int>(image.height),
                   QImage::Format_ARGB32);
    if (picture.isNull() ||
        !png_image_finish_read(&image, nullptr, picture.bits(),
                               static_cast<png_int_32>(picture.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return picture;
}
