#include "toolkit/bitmap_image.h"

#include <algorithm>

QImage ToQImage(const TBitmap32& bitmap) {
    // Format_ARGB32 holds each pixel as the native 32-bit value $AARRGGBB, as TColor32 does.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor32* row = bitmap.ScanLine(y);
        std::copy(row, row + bitmap.Width(), reinterpret_cast<TColor32*>(image.scanLine(y)));
    }
    return image;
}
