/*
 * Derives alpha for a picture that has none: it draws the picture on opaque white and on opaque
 * red, then compares the two results pixel by pixel.
 */
#include "pictures/picture_transparency.h"

#include <QImage>

#include "pictures/picture_bitmap.h"

namespace {

QImage DrawOnto(QSize size, QRgb background, const PictureDrawing& draw) {
    // AllocateImage throws where the canvas cannot be had, so draw never paints on a null image.
    QImage canvas = AllocateImage(size, QImage::Format_RGB32);
    canvas.fill(background);
    QPainter painter(&canvas);
    draw(painter);
    return canvas;
}

}  // namespace

void TransparencyByWhiteAndRed(QSize size, const PictureDrawing& draw, TBitmap32& into) {
    // The size is checked before either canvas is allocated.
    CheckPictureSize(size);
    const QImage onWhite = DrawOnto(size, 0xFFFFFFFF, draw);
    const QImage onRed = DrawOnto(size, 0xFFFF0000, draw);
    into.SetSizeForOverwrite(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y) {
        const auto* white = reinterpret_cast<const TColor32*>(onWhite.constScanLine(y));
        const auto* red = reinterpret_cast<const TColor32*>(onRed.constScanLine(y));
        TColor32* out = into.ScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            // Only red, green and blue are compared. A black pixel reads 000000 on both and
            // becomes FF000000, while an undrawn one reads FFFFFF and FF0000 and keeps FFFFFF with
            // alpha 0.
            const TColor32 rgb = white[x] & 0x00FFFFFF;
            out[x] = rgb == (red[x] & 0x00FFFFFF) ? rgb | 0xFF000000 : rgb;
        }
    }
}
