/*
 * Reads the bytes as a TIFF QImage, throwing EInvalidGraphic with the reader's error text on
 * failure, then paints it over a white RGB32 canvas and copies that into the bitmap.
 */
#include "pictures/tiff_decoder.h"

#include <QPainter>

#include "pictures/picture_bitmap.h"
#include "raster/exceptions.h"

void DecodeTiff(std::span<const std::uint8_t> content, TBitmap32& into) {
    ContentImageReader source(content, "tiff");
    const QImage image = source.Read();
    if (image.isNull()) throw EInvalidGraphic(source.Reader().errorString().toStdString());

    QImage onWhite = AllocateImage(image.size(), QImage::Format_RGB32);
    onWhite.fill(0xFFFFFFFF);
    QPainter(&onWhite).drawImage(0, 0, image);
    CopyImageToBitmap(onWhite, into);
}
