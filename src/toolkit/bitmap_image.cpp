/*
 * Converts bitmaps to QImage row by row. FittedImage first reduces a large bitmap by nearest
 * neighbour to twice its fitted size, then lets Qt smooth it the rest of the way.
 */
#include "toolkit/bitmap_image.h"

#include <algorithm>

#include "raster/exceptions.h"
#include "raster/stretch.h"

QImage ToQImage(const TBitmap32& bitmap) {
    // Format_ARGB32 holds each pixel as the native 32-bit value $AARRGGBB, as TColor32 does.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    // For an empty bitmap a null image is expected and is returned.
    if (image.isNull() && !bitmap.Empty()) throw EOutOfResources();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor32* row = bitmap.ScanLine(y);
        std::copy(row, row + bitmap.Width(), reinterpret_cast<TColor32*>(image.scanLine(y)));
    }
    return image;
}

QImage FittedImage(const TBitmap32& bitmap, QSize bound) {
    const QSize size(bitmap.Width(), bitmap.Height());
    if (size.width() <= bound.width() && size.height() <= bound.height()) return ToQImage(bitmap);
    // expandedTo keeps a thin picture at least one pixel each way: 10000×1 into 100×100 scales to
    // 100×0, which is raised to 100×1.
    const QSize fitted = size.scaled(bound, Qt::KeepAspectRatio).expandedTo({1, 1});
    // With 4000×3000 into 400×400, the fit is 400×300, the sample 800×600, and the smooth pass
    // takes it down to 400×300.
    const QSize sampled = (fitted * 2).boundedTo(size);
    TBitmap32 reduced;
    reduced.SetSizeForOverwrite(sampled.width(), sampled.height());
    StretchNearest(bitmap, bitmap.BoundsRect(), reduced, reduced.BoundsRect());
    const QImage smooth =
        ToQImage(reduced).scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (smooth.isNull()) throw EOutOfResources();
    return smooth;
}
