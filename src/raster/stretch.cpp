#include "raster/stretch.h"

std::vector<int> NearestSourceIndices(int first, int count, int sourceSize, int destinationSize) {
    std::vector<int> indices(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
        indices[i] = NearestSourceIndex(first + i, sourceSize, destinationSize);
    }
    return indices;
}

void StretchNearest(const TBitmap32& source, const TRect& sourceRect, TBitmap32& destination,
                    const TRect& destinationRect) {
    const TRect area = Intersection(destinationRect, destination.BoundsRect());
    if (area.IsEmpty() || sourceRect.IsEmpty()) return;
    const std::vector<int> columns =
        NearestSourceIndices(area.Left - destinationRect.Left, area.Width(), sourceRect.Width(),
                             destinationRect.Width());
    for (int y = area.Top; y < area.Bottom; ++y) {
        const int row = NearestSourceIndex(y - destinationRect.Top, sourceRect.Height(),
                                           destinationRect.Height());
        const TColor32* from = source.ScanLine(sourceRect.Top + row) + sourceRect.Left;
        TColor32* to = destination.ScanLine(y) + area.Left;
        for (int i = 0; i < area.Width(); ++i) to[i] = from[columns[i]];
    }
}
