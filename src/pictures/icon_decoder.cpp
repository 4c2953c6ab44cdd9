/*
 * Decodes an ICO file with Qt: it picks the image with the most pixels and copies it into a 32-bit
 * bitmap. When any pixel carries alpha, that bitmap is used with its wholly transparent pixels
 * zeroed. Otherwise, the image is redrawn through the white-and-red test to derive transparency.
 */
#include "pictures/icon_decoder.h"

#include <algorithm>

#include "pictures/picture_bitmap.h"
#include "pictures/picture_transparency.h"
#include "raster/exceptions.h"

namespace {

// Several images in one icon are the same picture at several sizes: the largest shows the most.
int LargestImage(QImageReader& reader) {
    int best = 0;
    qint64 bestArea = -1;
    for (int index = 0; index < reader.imageCount(); ++index) {
        // A failed jump ends the search and keeps the best image so far. With no images, index 0
        // is returned.
        if (!reader.jumpToImage(index)) break;
        const QSize size = reader.size();
        const qint64 area = qint64{size.width()} * size.height();
        // Strictly greater, so the first of several equally large images wins.
        if (area > bestArea) {
            best = index;
            bestArea = area;
        }
    }
    return best;
}

bool HasAnyAlpha(const TBitmap32& bitmap) {
    return std::any_of(bitmap.Bits(), bitmap.Bits() + bitmap.PixelCount(),
                       [](TColor32 pixel) { return AlphaComponent(pixel) != 0; });
}

}  // namespace

void DecodeIcon(std::span<const std::uint8_t> content, TBitmap32& into) {
    ContentImageReader source(content, "ico");
    QImageReader& reader = source.Reader();
    const int chosen = LargestImage(reader);
    // LargestImage leaves the reader on the last image it visited, so the chosen one is jumped to
    // again before reading.
    if (!reader.jumpToImage(chosen)) throw EInvalidGraphic("Icon image is not valid");
    const QImage image = source.Read();
    if (image.isNull()) throw EInvalidGraphic("Icon image is not valid");

    TBitmap32 picture;
    CopyImageToBitmap(image, picture);
    // An icon whose alpha is zero everywhere is treated as having no alpha channel.
    if (!HasAnyAlpha(picture)) {
        TransparencyByWhiteAndRed(
            image.size(), [&](QPainter& painter) { painter.drawImage(0, 0, image); }, into);
        return;
    }
    // Drawn onto transparent black, a pixel that is wholly transparent leaves black behind.
    for (TColor32* pixel = picture.Bits(); pixel != picture.Bits() + picture.PixelCount();
         ++pixel) {
        // Zero is transparent black, so colour under alpha 0 does not survive.
        if (AlphaComponent(*pixel) == 0) *pixel = 0;
    }
    into.TakePixels(picture);
}
