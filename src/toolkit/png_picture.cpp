/*
 * Reads the whole file into memory, decodes its bytes with the item-file PNG decoder and converts
 * the bitmap to a QImage; an unopenable file or any exception gives a null image.
 */
#include "toolkit/png_picture.h"

#include <QFile>
#include <cstdint>
#include <span>

#include "files/codec/byte_source.h"
#include "files/codec/png_decoder.h"
#include "toolkit/bitmap_image.h"

QImage ReadPngPicture(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray content = file.readAll();
    MemorySource source(std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                  static_cast<std::size_t>(content.size())));
    try {
        return ToQImage(DecodePng(source));
    } catch (...) {
        return {};
    }
}
