/*
 * Scales by nearest neighbour. Column indices are computed once per call and a row index for each
 * destination row, and each destination pixel copies its source pixel without blending.
 */
#include "raster/stretch.h"

#include <algorithm>

std::vector<int> NearestSourceIndices(int first, int count, int sourceSize, int destinationSize) {
    // A negative count gives an empty list instead of a vector sized from a wrapped-around value.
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
    // The indices are relative to destinationRect: with its left at -4 clipped to 0, the table
    // starts at offset 4.
    const std::vector<int> columns =
        NearestSourceIndices(area.Left - destinationRect.Left, area.Width(), sourceRect.Width(),
                             destinationRect.Width());
    const int count = area.Width();
    const TColor32* previous = nullptr;
    for (int y = area.Top; y < area.Bottom; ++y) {
        // Source height 2 onto destination height 4 gives rows 0, 0, 1, 1.
        const int row = NearestSourceIndex(y - destinationRect.Top, sourceRect.Height(),
                                           destinationRect.Height());
        const TColor32* from = source.ScanLine(sourceRect.Top + row) + sourceRect.Left;
        TColor32* to = destination.ScanLine(y) + area.Left;
        // Enlarging repeats source rows: such a row is a copy of the one just written.
        if (from == previous) {
            // The row above was written earlier in this same call over the same columns, so
            // copying it matches a fresh sampling.
            std::copy_n(destination.ScanLine(y - 1) + area.Left, count, to);
            continue;
        }
        previous = from;
        for (int i = 0; i < count; ++i) to[i] = from[columns[i]];
    }
}
